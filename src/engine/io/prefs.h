// The preference store: named integers kept in a small JSON file ({"Eff": 1, "12Done": 1}).
// Changes stay in memory until flush, which replaces the file atomically so a crash mid-write
// never loses the previous state. A damaged file is moved aside and the game starts fresh.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class PrefStore {
public:
    // Opens the store kept in the file at `path`; an empty path keeps the store in memory only.
    explicit PrefStore(std::string path);

    // The value stored under `key`, or `defaultValue` when there is none.
    int getInt(const std::string& key, int defaultValue = 0) const;
    // Whether a value is stored under `key`.
    bool hasKey(const std::string& key) const;
    // Stores `value` under `key`; writing the value already there is no change.
    void setInt(const std::string& key, int value);
    // Removes every value.
    void deleteAll();
    // Writes the file if anything changed since the last write; returns whether it wrote.
    bool flush();

    // Every stored value, by key.
    const std::map<std::string, int>& values() const { return values_; }
    // The file this store is kept in (empty for a store in memory only).
    const std::string& path() const { return path_; }

    // Called with key and value whenever setInt changes a value.
    std::function<void(const std::string&, int)> onChange;

private:
    void load();

    std::string path_;
    std::map<std::string, int> values_;
    bool dirty_ = false;
    // A flush that keeps failing (full disk, missing folder) is reported only the first time.
    bool writeFailureReported_ = false;
};

}  // namespace eng
