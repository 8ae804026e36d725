// The preference store: named integers kept in a small JSON file ({"Eff": 1, "12Done": 1}).
// Changes stay in memory until flush. A save takes the folder's lock, reads the newest file and
// writes only the keys this store changed onto it, so two instances of the game never undo each
// other's progress; the file is replaced atomically and durably, so a crash or a power cut leaves
// the old or the new content. A damaged file is moved aside (every one kept, numbered) and the
// game starts fresh. After a failed save the store waits before it tries again. A symbolic link
// in the file's place is written through to the file it leads to; a folder, device or FIFO there
// is reported and never replaced (engine/base/whole_file.h).
//
// Closing, the store waits a few seconds for a busy lock; when it still cannot write, what it
// could not save goes into a side file beside it (FILE.unsaved). A store that starts with one
// shows its values, and the first save of any instance writes it into the file and removes it,
// both under the lock, so two instances never count it twice.
//
// The same machinery keeps other stores of the game beside the preferences (StoreRules): their
// values may be JSON documents of the store's own kind, and a save may join this store's change
// of a key with the value another instance wrote there (adding up counts, keeping the best).
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The integers a key may hold, both ends included.
struct ValueRange {
    int lowest, highest;
};

// What a store's values may be and how a save joins this store's changes to the newest file.
// Empty functions give the preferences' rules: every value a 32-bit integer, and a changed value
// replaces the one on file.
struct StoreRules {
    // Why `value` may not stand under `key` in the file (a reason as "the value of \"k\" is a
    // string, not an integer"), or empty when it may. A file with one such value is damaged.
    std::function<std::string(const std::string& key, const nlohmann::json& value)> check;
    // The value a save writes under a key this store changed: from the newest file's value
    // (null when it has none), the value this store held before its change (null when none) and
    // the value it holds now.
    std::function<nlohmann::json(const std::string& key, const nlohmann::json& onFile,
                                 const nlohmann::json& before, const nlohmann::json& ours)>
        merge;
    // How messages name the store ("prefs: FILE is damaged ...").
    std::string name = "prefs";
    // The range of an integer key (nothing: any integer): an integer read outside it is read as
    // its nearest end, reported once, and so written at the next save.
    // (Given a default, so that rules written as {check, merge, name} need not name it.)
    std::function<std::optional<ValueRange>(const std::string& key)> range = {};
};

// The file of the store `name` beside the preference file `prefsPath`: NAME.json in its folder.
std::string storeFileBeside(const std::string& prefsPath, const std::string& name);

class PrefStore {
public:
    // Seconds from a fixed point, for the wait after a failed save (the platform's clock unless
    // a test gives its own).
    using Clock = std::function<double()>;

    // Opens the store kept in the file at `path`; an empty path keeps the store in memory only.
    explicit PrefStore(std::string path, Clock clock = {}, StoreRules rules = {});

    // The value stored under `key`, or `defaultValue` when there is none.
    int getInt(const std::string& key, int defaultValue = 0) const;
    // Whether a value is stored under `key`.
    bool hasKey(const std::string& key) const;
    // Stores `value` under `key`; writing the value already there is no change.
    void setInt(const std::string& key, int value);
    // The document stored under `key`, or null when there is none.
    const nlohmann::json& getValue(const std::string& key) const;
    // Stores `value` under `key` (it must pass the store's check); the same value is no change.
    void setValue(const std::string& key, nlohmann::json value);
    // Removes every value.
    void deleteAll();
    // Takes `entries` as the store's values, as reading a file would: no change to save and none
    // reported (a run played again starts from the values its recording kept). Returns why an
    // entry fails the store's check, and then takes none.
    std::string loadValues(const std::map<std::string, nlohmann::json>& entries);
    // Saves the changes since the last save, unless the wait after a failed save is still on;
    // returns whether it wrote. It tries the folder's lock once: a busy lock is tried again
    // 0.1 s later, so no frame waits on another instance.
    bool flush();
    // The same, without the wait (after a broken file, before the game goes on).
    bool flushNow();
    // The last save, as the game closes: waits up to `lockWait` seconds for a busy lock. When it
    // cannot write, it says so on standard error (closingProblem() keeps the line, for the game
    // to show) and keeps what it could not save in the side file; returns whether every change
    // is in the store's file. The store writes nothing after it.
    bool saveBeforeClosing(double lockWait = kClosingLockWait);
    // Whether changes wait for a save.
    bool dirty() const { return cleared_ || !changed_.empty() || sideFileSeen_; }

    // Seconds a store waits after its first failed save; each further failure doubles the wait,
    // up to kMaxRetryWait.
    static constexpr double kFirstRetryWait = 1;
    static constexpr double kMaxRetryWait = 60;
    // Seconds the closing save waits for a lock another instance holds.
    static constexpr double kClosingLockWait = 5;

    // Every stored integer, by key.
    std::map<std::string, int> values() const;
    // Every stored value, by key.
    const std::map<std::string, nlohmann::json>& entries() const { return values_; }
    // The file this store is kept in (empty for a store in memory only).
    const std::string& path() const { return path_; }
    // The keys the closing save could not write into the store's file, with their values (empty
    // when it could, and before it ran), and the line it said about them ("prefs: cannot ...").
    const std::map<std::string, nlohmann::json>& unsaved() const { return unsaved_; }
    const std::string& closingProblem() const { return closingProblem_; }
    // The side file of the store kept at `path`.
    static std::string sideFileOf(const std::string& path) { return path + ".unsaved"; }

    // Called with key and value whenever setInt or setValue changes a value.
    std::function<void(const std::string&, const nlohmann::json&)> onChange;
    // Called with the message whenever a failed save during the game is said on standard error
    // (a player's window shows it too).
    std::function<void(const std::string&)> onProblem;

private:
    void load();
    void showSideFile();
    bool keepInSideFile(std::string& error);
    void keepUnsaved();
    bool saveWaiting(double lockWait);
    bool save(double lockWait);
    bool saveLocked();
    // Under the lock: what a save killed half-way left (its temporary file, the side file it
    // was writing) is removed or given back.
    void settleKilledSave();
    void saveFailed(const std::string& error);
    void report(const std::string& message);
    // The values as this store last read or wrote them, before its unsaved changes: what the
    // file held, as far as this store knows, when no newer file can be read.
    std::map<std::string, nlohmann::json> lastAgreed() const;

    std::string path_;
    Clock clock_;
    StoreRules rules_;
    std::map<std::string, nlohmann::json> values_;
    // What this store did since its last save: only that is written onto the newest file, joined
    // by the rules' merge with what the key held before the change.
    std::map<std::string, nlohmann::json> changed_;
    std::map<std::string, nlohmann::json> before_;
    bool cleared_ = false;
    // A side file was there at the start and no save of this store has written one since; its
    // keys, and the values as they were before it was shown.
    bool sideFileSeen_ = false;
    std::vector<std::string> sideKeys_;
    std::map<std::string, nlohmann::json> valuesBeforeSide_;
    bool closed_ = false;
    std::map<std::string, nlohmann::json> unsaved_;
    std::string closingProblem_;
    // Why the last save failed, for the closing save's message.
    std::string lastError_;
    // A save that keeps failing (full disk, missing folder) is reported only the first time.
    bool writeFailureReported_ = false;
    double retryAt_ = 0;
    double retryWait_ = 0;
};

}  // namespace eng
