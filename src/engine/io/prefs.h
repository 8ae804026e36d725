// The preference store: named integers kept in a small JSON file ({"Eff": 1, "12Done": 1}).
// Changes stay in memory until flush. A save takes the folder's lock, reads the newest file and
// writes only the keys this store changed onto it, so two instances of the game never undo each
// other's progress; the file is replaced atomically and durably, so a crash or a power cut leaves
// the old or the new content. A damaged file is moved aside (every one kept, numbered) and the
// game starts fresh. After a failed save the store waits before it tries again.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class PrefStore {
public:
    // Seconds from a fixed point, for the wait after a failed save (the platform's clock unless
    // a test gives its own).
    using Clock = std::function<double()>;

    // Opens the store kept in the file at `path`; an empty path keeps the store in memory only.
    explicit PrefStore(std::string path, Clock clock = {});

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
    // The same, without the wait (the game is closing).
    bool flushNow();

    // Seconds a store waits after its first failed save; each further failure doubles the wait,
    // up to kMaxRetryWait.
    static constexpr double kFirstRetryWait = 1;
    static constexpr double kMaxRetryWait = 60;

    // Every stored value, by key.
    const std::map<std::string, int>& values() const { return values_; }
    // The file this store is kept in (empty for a store in memory only).
    const std::string& path() const { return path_; }

    // Called with key and value whenever setInt changes a value.
    std::function<void(const std::string&, int)> onChange;

private:
    void load();
    bool save();
    void saveFailed(const std::string& error);
    bool dirty() const { return cleared_ || !changed_.empty(); }

    std::string path_;
    Clock clock_;
    std::map<std::string, int> values_;
    // What this store did since its last save: only that is written onto the newest file.
    std::map<std::string, int> changed_;
    bool cleared_ = false;
    // A save that keeps failing (full disk, missing folder) is reported only the first time.
    bool writeFailureReported_ = false;
    double retryAt_ = 0;
    double retryWait_ = 0;
};

}  // namespace eng
