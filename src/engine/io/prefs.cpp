// The preference store: reading and checking the JSON file, and saving this store's changes onto
// the newest one under the folder's lock.
#include "engine/io/prefs.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/services.h"

namespace eng {
namespace {

using Values = std::map<std::string, nlohmann::json>;

// A JSON value's kind as a message names it ("an array", "a string").
std::string kindOf(const nlohmann::json& value) {
    if (value.is_number_float()) return "a floating-point number";
    if (value.is_null()) return "null";
    const std::string name = value.type_name();
    return (value.is_array() || value.is_object() ? "an " : "a ") + name;
}

// A key as JSON writes it, so a newline in it can't split the one-line report.
std::string quoted(const std::string& key) {
    return nlohmann::json(key).dump();
}

// The preferences' check: a 32-bit integer. Signed and unsigned JSON integers are held apart;
// both must fit an int.
std::string integerProblem(const std::string& key, const nlohmann::json& value) {
    if (!value.is_number_integer())
        return "the value of " + quoted(key) + " is " + kindOf(value) + ", not an integer";
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) return "the value of " + quoted(key) + " is outside the 32-bit integer range";
    return {};
}

// Why `text` is not a store file, or empty when it is one; on success `out` holds its values.
std::string parseValues(const std::string& text, const StoreRules& rules, Values& out) {
    if (text.empty()) return "the file is empty";
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        return "not valid JSON, truncated or garbled at byte " + std::to_string(error.byte);
    } catch (const nlohmann::json::out_of_range&) {
        return "not valid JSON, a number beyond any range";
    }
    if (!doc.is_object()) return "the top level is " + kindOf(doc) + ", not an object";
    for (const auto& [key, value] : doc.items()) {
        std::string problem = rules.check ? rules.check(key, value) : integerProblem(key, value);
        if (!problem.empty()) return problem;
        out[key] = value;
    }
    return {};
}

// Waits for the folder's lock this long at most: its holders keep it for one read and one write.
constexpr double kLockWait = 0.25;
// A save that found the lock busy tries again this soon.
constexpr double kBusyRetryWait = 0.1;

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

enum class FileState { Missing, Valid, Damaged, Unreadable };

// Reads the store file at `path`; `problem` says what is wrong when it is not Valid.
FileState readStore(const std::string& path, const StoreRules& rules, Values& out,
                    std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return FileState::Missing;
    if (ec || !fs::is_regular_file(status)) {
        problem = "is not a readable file";
        return FileState::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        problem = "cannot be read";
        return FileState::Unreadable;
    }
    problem = parseValues(text, rules, out);
    return problem.empty() ? FileState::Valid : FileState::Damaged;
}

// Moves a damaged file aside to the first free name of path.damaged, path.damaged.2, ... so that
// no damaged copy replaces an earlier one; says where it went.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".damaged";
    for (int n = 2; fs::exists(aside, ec) || ec; ++n)
        aside = path + ".damaged." + std::to_string(n);
    fs::rename(path, aside, ec);
    platform::persistWrites();  // or a browser would find the damaged file again next time
    return ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside;
}

void reportDamaged(const StoreRules& rules, const std::string& path, const std::string& problem) {
    std::cerr << rules.name << ": " << path << " is damaged: " << problem << "; " << moveAside(path)
              << ", starting with no " << rules.name << "\n";
}

}  // namespace

std::string storeFileBeside(const std::string& prefsPath, const std::string& name) {
    return (std::filesystem::path(prefsPath).parent_path() / (name + ".json")).string();
}

PrefStore::PrefStore(std::string path, Clock clock, StoreRules rules)
    : path_(std::move(path)),
      clock_(clock ? std::move(clock) : Clock(platform::nowSeconds)),
      rules_(std::move(rules)) {
    if (!path_.empty()) load();
}

void PrefStore::load() {
    // Held while a damaged file is moved aside: another instance may be replacing it right now.
    const platform::FolderLock lock(folderOf(path_), 4 * kLockWait);
    Values parsed;
    std::string problem;
    switch (readStore(path_, rules_, parsed, problem)) {
        case FileState::Missing:  // the first run
            return;
        case FileState::Valid:
            values_ = std::move(parsed);
            return;
        case FileState::Unreadable:
            std::cerr << rules_.name << ": " << path_ << " " << problem << "; starting with no "
                      << rules_.name << "\n";
            return;
        case FileState::Damaged:
            reportDamaged(rules_, path_, problem);
            return;
    }
}

int PrefStore::getInt(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end() || !integerProblem(key, found->second).empty()) return defaultValue;
    return found->second.get<int>();
}

const nlohmann::json& PrefStore::getValue(const std::string& key) const {
    static const nlohmann::json none;
    const auto found = values_.find(key);
    return found == values_.end() ? none : found->second;
}

std::map<std::string, int> PrefStore::values() const {
    std::map<std::string, int> out;
    for (const auto& [key, value] : values_)
        if (integerProblem(key, value).empty()) out[key] = value.get<int>();
    return out;
}

bool PrefStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefStore::setInt(const std::string& key, int value) {
    setValue(key, value);
}

void PrefStore::setValue(const std::string& key, nlohmann::json value) {
    const std::string problem =
        rules_.check ? rules_.check(key, value) : integerProblem(key, value);
    if (!problem.empty()) throw std::invalid_argument(rules_.name + ": " + problem);
    const auto found = values_.find(key);
    if (found != values_.end() && found->second == value) return;
    // What the key held when this store last agreed with its file: a merge starts from it.
    if (!before_.count(key))
        before_[key] = found == values_.end() ? nlohmann::json() : found->second;
    values_[key] = value;
    if (onChange) onChange(key, value);
    changed_[key] = std::move(value);
}

void PrefStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_.clear();
    before_.clear();
    cleared_ = true;
}

std::string PrefStore::loadValues(const std::map<std::string, nlohmann::json>& entries) {
    for (const auto& [key, value] : entries) {
        const std::string problem =
            rules_.check ? rules_.check(key, value) : integerProblem(key, value);
        if (!problem.empty()) return problem;
    }
    values_ = entries;
    changed_.clear();
    before_.clear();
    cleared_ = false;
    return {};
}

bool PrefStore::flush() {
    if (dirty() && !path_.empty() && clock_() < retryAt_) return false;
    return flushNow();
}

bool PrefStore::flushNow() {
    if (!dirty()) return false;
    if (path_.empty()) {
        changed_.clear();
        before_.clear();
        cleared_ = false;
        return false;
    }
    return save();
}

bool PrefStore::save() {
    const platform::FolderLock lock(folderOf(path_), kLockWait);
    if (!lock.held()) {
        if (lock.error() == "busy") {
            retryAt_ = clock_() + kBusyRetryWait;  // another instance is saving: not a failure
            return false;
        }
        saveFailed(lock.error());
        return false;
    }
    // The newest store on disk, with this store's changes on top. Without a readable file, what
    // this store knows is the best there is.
    Values merged;
    std::string problem;
    switch (readStore(path_, rules_, merged, problem)) {
        case FileState::Valid:
            break;
        case FileState::Damaged:
            reportDamaged(rules_, path_, problem);
            merged = lastAgreed();
            break;
        case FileState::Missing:
        case FileState::Unreadable:
            merged = lastAgreed();
            break;
    }
    if (cleared_) merged.clear();
    for (const auto& [key, value] : changed_) {
        if (!rules_.merge) {
            merged[key] = value;
            continue;
        }
        const auto onFile = merged.find(key);
        const auto before = before_.find(key);
        merged[key] = rules_.merge(
            key, onFile == merged.end() ? nlohmann::json() : onFile->second,
            cleared_ || before == before_.end() ? nlohmann::json() : before->second, value);
    }
    // Keys come from the game's code; a stray invalid UTF-8 byte is replaced rather than fatal.
    const std::string text =
        nlohmann::json(merged).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const std::string error = platform::replaceFileDurably(path_, text);
    if (!error.empty()) {
        saveFailed(error);
        return false;
    }
    platform::persistWrites();
    values_ = std::move(merged);
    changed_.clear();
    before_.clear();
    cleared_ = false;
    writeFailureReported_ = false;
    retryWait_ = 0;
    retryAt_ = 0;
    return true;
}

std::map<std::string, nlohmann::json> PrefStore::lastAgreed() const {
    Values known = values_;
    for (const auto& [key, value] : before_) {
        if (value.is_null()) {
            known.erase(key);
        } else {
            known[key] = value;
        }
    }
    return known;
}

void PrefStore::saveFailed(const std::string& error) {
    retryWait_ = retryWait_ == 0 ? kFirstRetryWait : std::min(2 * retryWait_, kMaxRetryWait);
    retryAt_ = clock_() + retryWait_;
    if (!writeFailureReported_)
        std::cerr << rules_.name << ": cannot save " << path_ << " (" << error
                  << "); keeping the values and trying again later\n";
    writeFailureReported_ = true;
}

}  // namespace eng
