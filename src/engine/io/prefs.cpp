// The preference store: reading and checking the JSON file, saving this store's changes onto the
// newest one under the folder's lock, and the side file of a closing save that could not write.
#include "engine/io/prefs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/whole_file.h"
#include "engine/platform/files.h"
#include "engine/platform/services.h"

namespace eng {
namespace {

using Values = std::map<std::string, int>;

// Far more than 130 levels' keys take (a few KB); a bigger file is not the game's.
constexpr std::size_t kMostBytes = 1024 * 1024;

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

// Why `text` is not a store file, or empty when it is one; on success `out` holds its values,
// each within its key's range, and `clamped` says which were not.
std::string parseValues(const std::string& text, const PrefStore::Ranges& ranges, Values& out,
                        std::string& clamped) {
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
        if (!value.is_number_integer())
            return "the value of " + quoted(key) + " is " + kindOf(value) + ", not an integer";
        // Signed and unsigned JSON integers are held apart; both must fit an int.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return "the value of " + quoted(key) + " is outside the 32-bit integer range";
        int read = value.get<int>();
        if (const auto range = ranges ? ranges(key) : std::nullopt) {
            const int kept = std::clamp(read, range->lowest, range->highest);
            if (kept != read)
                clamped += (clamped.empty() ? "" : "; ") + quoted(key) + " holds " +
                           std::to_string(read) + ", outside " + std::to_string(range->lowest) +
                           " to " + std::to_string(range->highest) + ": read as " +
                           std::to_string(kept);
            read = kept;
        }
        out[key] = read;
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

// Reads the store file at `path`; `problem` says what is wrong when it is not Valid, `clamped`
// which values were brought into their ranges when it is.
FileState readStore(const std::string& path, const PrefStore::Ranges& ranges, Values& out,
                    std::string& problem, std::string& clamped) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::status(path, ec).type() == fs::file_type::not_found) return FileState::Missing;
    std::string text;
    problem = readWholeFile(path, kMostBytes, "a preference file", text);
    if (!problem.empty()) return FileState::Unreadable;
    problem = parseValues(text, ranges, out, clamped);
    return problem.empty() ? FileState::Valid : FileState::Damaged;
}

// Moves a damaged file aside to the first free name of path.damaged, path.damaged.2, ... so that
// no damaged copy replaces an earlier one; says where it went.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string aside = path + ".damaged";
    // Bounded: a name the file system refuses (too long) errs at every number.
    for (int n = 2; (fs::exists(aside, ec) || ec) && n <= 1000; ++n)
        aside = path + ".damaged." + std::to_string(n);
    fs::rename(path, aside, ec);
    platform::persistWrites();  // or a browser would find the damaged file again next time
    return ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + aside;
}

void reportDamaged(const std::string& path, const std::string& problem) {
    std::cerr << "prefs: " << path << " is damaged: " << problem << "; " << moveAside(path)
              << ", starting with no preferences\n";
}

std::string keyList(const Values& values) {
    std::string out;
    for (const auto& entry : values) out += (out.empty() ? "" : ", ") + quoted(entry.first);
    return out;
}

std::string storeText(const Values& values) {
    // Keys come from the game's code; a stray invalid UTF-8 byte is replaced rather than fatal.
    return nlohmann::json(values).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
           "\n";
}

std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

}  // namespace

PrefStore::PrefStore(std::string path, Clock clock, Ranges ranges)
    : path_(std::move(path)),
      clock_(clock ? std::move(clock) : Clock(platform::nowSeconds)),
      ranges_(std::move(ranges)) {
    if (!path_.empty()) load();
}

void PrefStore::load() {
    // Held while a damaged file is moved aside: another instance may be replacing it right now.
    const platform::FolderLock lock(folderOf(path_), 4 * kLockWait);
    // A save killed half-way left its temporary file; no save runs while the lock is held.
    if (lock.held() && removeLeftoverTemporary(path_)) platform::persistWrites();
    Values parsed;
    std::string problem, clamped;
    switch (readStore(path_, ranges_, parsed, problem, clamped)) {
        case FileState::Missing:  // the first run
            break;
        case FileState::Valid:
            values_ = std::move(parsed);
            if (!clamped.empty()) std::cerr << "prefs: " << path_ << ": " << clamped << "\n";
            break;
        case FileState::Unreadable:
            std::cerr << "prefs: " << path_ << " " << problem << "; starting with no preferences\n";
            break;
        case FileState::Damaged:
            reportDamaged(path_, problem);
            break;
    }
    mergeSideFile();
}

void PrefStore::mergeSideFile() {
    const std::string side = sideFileOf(path_);
    Values kept;
    std::string problem, clamped;
    switch (readStore(side, ranges_, kept, problem, clamped)) {
        case FileState::Missing:
            return;
        case FileState::Unreadable:
            std::cerr << "prefs: " << side << " " << problem << "; its keys are not merged in\n";
            return;
        case FileState::Damaged:
            reportDamaged(side, problem);
            return;
        case FileState::Valid:
            break;
    }
    // Pending changes, so the first save writes them; the side file goes once it has.
    for (const auto& [key, value] : kept) {
        values_[key] = value;
        changed_[key] = value;
    }
    sideFileMerged_ = true;
    std::cerr << "prefs: " << path_ << ": merging " << kept.size()
              << " keys an earlier closing could not save (" << side << ")\n";
}

int PrefStore::getInt(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

bool PrefStore::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PrefStore::setInt(const std::string& key, int value) {
    const auto [slot, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        if (slot->second == value) return;
        slot->second = value;
    }
    changed_[key] = value;
    if (onChange) onChange(key, value);
}

void PrefStore::deleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed_.clear();
    cleared_ = true;
}

bool PrefStore::flush() {
    if (dirty() && !path_.empty() && clock_() < retryAt_) return false;
    return flushNow();
}

bool PrefStore::flushNow() {
    if (!dirty() || closed_) return false;
    if (path_.empty()) {
        changed_.clear();
        cleared_ = false;
        return false;
    }
    return save(kLockWait);
}

bool PrefStore::saveBeforeClosing(double lockWait) {
    if (closed_) return unsaved_.empty();
    closed_ = true;  // from here on nothing writes, and a failure is said once, below
    if (path_.empty() || !dirty() || save(lockWait)) return true;
    // A clear that did not reach the file cannot be replayed key by key: the whole store then.
    unsaved_ = cleared_ ? values_ : changed_;
    std::string sideError;
    const bool kept = keepInSideFile(sideError);
    const std::string keys =
        std::to_string(unsaved_.size()) + " unsaved keys (" + keyList(unsaved_) + ")";
    closingProblem_ =
        "prefs: cannot save " + path_ + " (" + lastError_ + "); " +
        (kept ? "its " + keys + " are kept in " + sideFileOf(path_) +
                    " and go into it at the next start"
              : "its " + keys + " could not be kept either (" + sideError + "): they are lost");
    report(closingProblem_);
    return false;
}

bool PrefStore::keepInSideFile(std::string& error) {
    const std::string side = sideFileOf(path_);
    Values kept;
    std::string problem, clamped;
    if (readStore(side, ranges_, kept, problem, clamped) == FileState::Damaged)
        reportDamaged(side, problem);
    for (const auto& [key, value] : unsaved_) kept[key] = value;
    error = writeWholeFile(side, storeText(kept));
    platform::persistWrites();
    return error.empty();
}

bool PrefStore::save(double lockWait) {
    const platform::FolderLock lock(folderOf(path_), lockWait);
    if (!lock.held()) {
        if (lock.error() == "busy") {
            lastError_ = "its folder's lock stayed busy for " + secondsText(lockWait) +
                         " (another instance of the game holds it)";
            retryAt_ = clock_() + kBusyRetryWait;  // another instance is saving: not a failure
            return false;
        }
        saveFailed(lock.error());
        return false;
    }
    // The newest store on disk, with this store's changes on top. Without a readable file, what
    // this store knows is the best there is.
    Values merged;
    std::string problem, clamped;
    switch (readStore(path_, ranges_, merged, problem, clamped)) {
        case FileState::Valid:
            break;
        case FileState::Damaged:
            reportDamaged(path_, problem);
            merged = values_;
            break;
        case FileState::Missing:
        case FileState::Unreadable:
            merged = values_;
            break;
    }
    if (cleared_) merged.clear();
    for (const auto& [key, value] : changed_) merged[key] = value;
    const std::string error = writeWholeFile(path_, storeText(merged));
    if (!error.empty()) {
        saveFailed(error);
        return false;
    }
    if (sideFileMerged_) {
        std::error_code ec;
        std::filesystem::remove(sideFileOf(path_), ec);
        sideFileMerged_ = false;
    }
    platform::persistWrites();
    values_ = std::move(merged);
    changed_.clear();
    cleared_ = false;
    writeFailureReported_ = false;
    retryWait_ = 0;
    retryAt_ = 0;
    return true;
}

void PrefStore::saveFailed(const std::string& error) {
    lastError_ = error;
    retryWait_ = retryWait_ == 0 ? kFirstRetryWait : std::min(2 * retryWait_, kMaxRetryWait);
    retryAt_ = clock_() + retryWait_;
    // The closing save says it once, in its own words.
    if (!writeFailureReported_ && !closed_)
        report("prefs: cannot save " + path_ + " (" + error +
               "); keeping the values and trying again later");
    writeFailureReported_ = true;
}

void PrefStore::report(const std::string& message) {
    std::cerr << message << "\n";
    if (onProblem) onProblem(message);
}

}  // namespace eng
