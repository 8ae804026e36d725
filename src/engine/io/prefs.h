// The preference store: named integers kept in a small JSON file ({"Eff": 1, "12Done": 1}).
// Changes stay in memory until flush. A save takes the folder's lock, reads the newest file and
// writes only the keys this store changed onto it, so two instances of the game never undo each
// other's progress; the file is replaced atomically and durably, so a crash or a power cut leaves
// the old or the new content. A damaged file is moved aside (every one kept, numbered) and the
// game starts fresh. After a failed save the store waits before it tries again. A symbolic link
// in the file's place is written through to the file it leads to; a folder, device or FIFO there
// is reported and never replaced.
//
// Closing, the store waits a few seconds for a busy lock; when it still cannot write, the keys it
// could not save go into a side file beside the store (PATH.unsaved), which the next start merges
// in. The values read are clamped to the ranges the game gives its keys.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

class PrefStore {
public:
    // Seconds from a fixed point, for the wait after a failed save (the platform's clock unless
    // a test gives its own).
    using Clock = std::function<double()>;
    // The values a key may hold, both ends included.
    struct Range {
        int lowest, highest;
    };
    // The range of a key, or nothing for a key of any value.
    using Ranges = std::function<std::optional<Range>(const std::string& key)>;

    // Opens the store kept in the file at `path`; an empty path keeps the store in memory only.
    // A value read outside its key's range is read as the nearest end (reported once).
    explicit PrefStore(std::string path, Clock clock = {}, Ranges ranges = {});

    // The value stored under `key`, or `defaultValue` when there is none.
    int getInt(const std::string& key, int defaultValue = 0) const;
    // Whether a value is stored under `key`.
    bool hasKey(const std::string& key) const;
    // Stores `value` under `key`; writing the value already there is no change.
    void setInt(const std::string& key, int value);
    // Removes every value.
    void deleteAll();
    // Saves the changes since the last save, unless the wait after a failed save is still on;
    // returns whether it wrote.
    bool flush();
    // The same, without the wait (after a broken file, before the game goes on).
    bool flushNow();
    // The last save, as the game closes: waits up to `lockWait` seconds for a busy lock. When it
    // cannot write, it says so on standard error and keeps the unsaved keys in the side file;
    // returns whether every change is in the store's file. The store writes nothing after it.
    bool saveBeforeClosing(double lockWait = kClosingLockWait);

    // Seconds a store waits after its first failed save; each further failure doubles the wait,
    // up to kMaxRetryWait.
    static constexpr double kFirstRetryWait = 1;
    static constexpr double kMaxRetryWait = 60;
    // Seconds the closing save waits for a lock another instance holds.
    static constexpr double kClosingLockWait = 5;

    // Every stored value, by key.
    const std::map<std::string, int>& values() const { return values_; }
    // The keys the closing save could not write into the store's file (empty when it could, and
    // before it ran), and the line it said about them ("prefs: cannot save ...").
    const std::map<std::string, int>& unsaved() const { return unsaved_; }
    const std::string& closingProblem() const { return closingProblem_; }
    // The file this store is kept in (empty for a store in memory only).
    const std::string& path() const { return path_; }
    // The side file of the store kept at `path`.
    static std::string sideFileOf(const std::string& path) { return path + ".unsaved"; }

    // Called with key and value whenever setInt changes a value.
    std::function<void(const std::string&, int)> onChange;
    // Called with the message whenever a save problem is reported on standard error (a player's
    // window shows it too).
    std::function<void(const std::string&)> onProblem;

private:
    void load();
    void mergeSideFile();
    bool save(double lockWait);
    void saveFailed(const std::string& error);
    bool keepInSideFile(std::string& error);
    void report(const std::string& message);
    bool dirty() const { return cleared_ || !changed_.empty(); }

    std::string path_;
    Clock clock_;
    Ranges ranges_;
    std::map<std::string, int> values_;
    // What this store did since its last save: only that is written onto the newest file.
    std::map<std::string, int> changed_;
    bool cleared_ = false;
    // The side file was merged in at the start: removed once a save has written its keys.
    bool sideFileMerged_ = false;
    bool closed_ = false;
    std::map<std::string, int> unsaved_;
    std::string closingProblem_;
    // Why the last save failed, for the closing save's message.
    std::string lastError_;
    // A save that keeps failing (full disk, missing folder) is reported only the first time.
    bool writeFailureReported_ = false;
    double retryAt_ = 0;
    double retryWait_ = 0;
};

}  // namespace eng
