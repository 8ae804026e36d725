// The preference store: reading and checking the JSON file, saving this store's changes onto the
// newest one under the folder's lock, and the side file of a closing save that could not write.
#include "engine/io/prefs.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/base/whole_file.h"
#include "engine/platform/files.h"
#include "engine/platform/services.h"

namespace eng {
namespace {

using Values = std::map<std::string, nlohmann::json>;

// Far more than 130 levels' keys and results take (some KB); a bigger file is not the game's.
constexpr std::size_t kMostBytes = 4 * 1024 * 1024;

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

// Why `value` may not stand under `key` in a store of `rules`, or empty when it may.
std::string valueProblem(const StoreRules& rules, const std::string& key,
                         const nlohmann::json& value) {
    return rules.check ? rules.check(key, value) : integerProblem(key, value);
}

// An integer value within its key's range (StoreRules::range); `clamped` says what was not.
nlohmann::json ranged(const StoreRules& rules, const std::string& key, const nlohmann::json& value,
                      std::string& clamped) {
    if (!rules.range || !value.is_number_integer()) return value;
    const auto range = rules.range(key);
    if (!range) return value;
    const std::int64_t read = value.get<std::int64_t>();
    const std::int64_t kept = std::clamp<std::int64_t>(read, range->lowest, range->highest);
    if (kept == read) return value;
    clamped += (clamped.empty() ? "" : "; ") + quoted(key) + " holds " + std::to_string(read) +
               ", outside " + std::to_string(range->lowest) + " to " +
               std::to_string(range->highest) + ": read as " + std::to_string(kept);
    return kept;
}

// Why `text` is not a store file, or empty when it is one; on success `out` holds its values,
// each within its key's range, and `clamped` says which were not.
std::string parseValues(const std::string& text, const StoreRules& rules, Values& out,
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
        std::string problem = valueProblem(rules, key, value);
        if (!problem.empty()) return problem;
        out[key] = ranged(rules, key, value, clamped);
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

// The text of the file at `path` (only a regular file, never waited on, at most kMostBytes);
// Missing when there is none, Unreadable with `problem` when it cannot be read.
FileState readText(const std::string& path, const StoreRules& rules, std::string& text,
                   std::string& problem) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::status(path, ec).type() == fs::file_type::not_found) return FileState::Missing;
    problem = readWholeFile(path, kMostBytes, "a " + rules.name + " file", text);
    return problem.empty() ? FileState::Valid : FileState::Unreadable;
}

// Reads the store file at `path`; `problem` says what is wrong when it is not Valid, `clamped`
// which values were brought into their ranges when it is.
FileState readStore(const std::string& path, const StoreRules& rules, Values& out,
                    std::string& problem, std::string& clamped) {
    std::string text;
    if (const FileState state = readText(path, rules, text, problem); state != FileState::Valid)
        return state;
    problem = parseValues(text, rules, out, clamped);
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

void reportDamaged(const StoreRules& rules, const std::string& path, const std::string& problem) {
    std::cerr << rules.name << ": " << path << " is damaged: " << problem << "; " << moveAside(path)
              << ", starting with no " << rules.name << "\n";
}

std::string keyList(const Values& values) {
    std::string out;
    for (const auto& entry : values) out += (out.empty() ? "" : ", ") + quoted(entry.first);
    return out;
}

std::string storeText(const nlohmann::json& doc) {
    // Keys come from the game's code; a stray invalid UTF-8 byte is replaced rather than fatal.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// The side file: what a closing save could not write, as the save would have written it (this
// store's changes, what each key held before them, and whether it cleared the store first).
struct Pending {
    Values changed, before;
    bool cleared = false;
};

nlohmann::json pendingJson(const Pending& p) {
    return {{"changed", p.changed}, {"before", p.before}, {"cleared", p.cleared}};
}

// Why `text` is not a side file of a store of `rules`, or empty; on success `out` holds it.
std::string parsePending(const std::string& text, const StoreRules& rules, Pending& out) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return "not valid JSON";
    }
    const bool shaped = doc.is_object() && doc.contains("changed") && doc["changed"].is_object() &&
                        doc.contains("before") && doc["before"].is_object() &&
                        doc.contains("cleared") && doc["cleared"].is_boolean();
    if (!shaped) return "not {\"changed\": {...}, \"before\": {...}, \"cleared\": ...}";
    std::string clamped;
    const nlohmann::json& changed = doc["changed"];
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        std::string problem = valueProblem(rules, it.key(), *it);
        if (!problem.empty()) return problem;
        out.changed[it.key()] = ranged(rules, it.key(), *it, clamped);
    }
    const nlohmann::json& before = doc["before"];
    for (auto it = before.begin(); it != before.end(); ++it)
        if (out.changed.count(it.key())) out.before[it.key()] = *it;
    out.cleared = doc["cleared"].get<bool>();
    return {};
}

// Reads the side file at `path`. A damaged one is moved aside; `report` says what is wrong with
// one that cannot be used (the start does, a save has heard it then).
FileState readPending(const std::string& path, const StoreRules& rules, Pending& out, bool report) {
    std::string text, problem;
    const FileState state = readText(path, rules, text, problem);
    if (state == FileState::Unreadable && report)
        std::cerr << rules.name << ": " << path << " " << problem
                  << "; what it holds is not merged in\n";
    if (state != FileState::Valid) return state;
    if (problem = parsePending(text, rules, out); problem.empty()) return FileState::Valid;
    reportDamaged(rules, path, problem);
    out = Pending{};
    return FileState::Damaged;
}

// `values` after a save of `pending` onto them, each changed key joined by the rules' merge.
void applyPending(const StoreRules& rules, Values& values, const Pending& pending) {
    if (pending.cleared) values.clear();
    for (const auto& [key, value] : pending.changed) {
        if (!rules.merge) {
            values[key] = value;
            continue;
        }
        const auto onFile = values.find(key);
        const auto before = pending.before.find(key);
        values[key] = rules.merge(
            key, onFile == values.end() ? nlohmann::json() : onFile->second,
            pending.cleared || before == pending.before.end() ? nlohmann::json() : before->second,
            value);
    }
}

// One side file that saves as `earlier` and then `later` would: a key both changed keeps what it
// held before `earlier` and the join of `later`'s change onto `earlier`'s value.
Pending composed(const StoreRules& rules, Pending earlier, const Pending& later) {
    if (later.cleared) return later;
    for (const auto& [key, value] : later.changed) {
        const auto before = later.before.find(key);
        const nlohmann::json was = before == later.before.end() ? nlohmann::json() : before->second;
        const auto found = earlier.changed.find(key);
        if (found == earlier.changed.end()) {
            earlier.changed[key] = value;
            earlier.before[key] = was;
        } else {
            found->second = rules.merge ? rules.merge(key, found->second, was, value) : value;
        }
    }
    return earlier;
}

// Where a save puts the side file while it writes it into the store's file: gone once the new
// file is in place, given back as the side file when the save died before that.
std::string writingFileOf(const std::string& path) {
    return PrefStore::sideFileOf(path) + ".writing";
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
    // A save killed half-way left its temporary file; no save runs while the lock is held.
    if (lock.held()) settleKilledSave();
    Values parsed;
    std::string problem, clamped;
    switch (readStore(path_, rules_, parsed, problem, clamped)) {
        case FileState::Missing:  // the first run
            break;
        case FileState::Valid:
            values_ = std::move(parsed);
            if (!clamped.empty())
                std::cerr << rules_.name << ": " << path_ << ": " << clamped << "\n";
            break;
        case FileState::Unreadable:
            std::cerr << rules_.name << ": " << path_ << " " << problem << "; starting with no "
                      << rules_.name << "\n";
            break;
        case FileState::Damaged:
            reportDamaged(rules_, path_, problem);
            break;
    }
    showSideFile();
}

void PrefStore::showSideFile() {
    const std::string side = sideFileOf(path_);
    Pending kept;
    if (readPending(side, rules_, kept, true) != FileState::Valid) return;
    // Shown as the save that could not be made would have left the file. The side file stays
    // where every instance finds it, and goes into the store's file with the first save of any
    // of them, under the folder's lock: so it is counted once, and an instance that dies before
    // its first save loses none of it.
    valuesBeforeSide_ = values_;
    applyPending(rules_, values_, kept);
    sideKeys_.clear();
    for (const auto& entry : kept.changed) sideKeys_.push_back(entry.first);
    sideFileSeen_ = true;
    std::cerr << rules_.name << ": " << path_ << ": merging " << kept.changed.size()
              << (kept.changed.size() == 1 ? " key" : " keys")
              << " an earlier closing could not save (" << side << ")\n";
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
    const std::string problem = valueProblem(rules_, key, value);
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
        const std::string problem = valueProblem(rules_, key, value);
        if (!problem.empty()) return problem;
    }
    values_ = entries;
    changed_.clear();
    before_.clear();
    cleared_ = false;
    sideFileSeen_ = false;  // still on disk for the next save, of this store or another
    return {};
}

bool PrefStore::flush() {
    if (dirty() && !path_.empty() && clock_() < retryAt_) return false;
    // One try at the lock: a frame never stands still while another instance saves; a busy lock
    // is tried again after the short back-off.
    return saveWaiting(0);
}

bool PrefStore::flushNow() {
    return saveWaiting(kLockWait);
}

bool PrefStore::saveWaiting(double lockWait) {
    if (!dirty() || closed_) return false;
    if (path_.empty()) {
        changed_.clear();
        before_.clear();
        cleared_ = false;
        return false;
    }
    return save(lockWait);
}

bool PrefStore::saveBeforeClosing(double lockWait) {
    if (closed_) return unsaved_.empty();
    closed_ = true;  // from here on nothing writes, and a failure is said once, in keepUnsaved
    return path_.empty() || !dirty() || save(lockWait);
}

void PrefStore::keepUnsaved() {
    unsaved_ = cleared_ ? values_ : changed_;
    if (sideFileSeen_)
        for (const std::string& key : sideKeys_)
            if (values_.count(key)) unsaved_[key] = values_.at(key);
    std::string sideError;
    const bool kept = keepInSideFile(sideError);
    const bool one = unsaved_.size() == 1;
    const std::string keys = std::to_string(unsaved_.size()) +
                             (one ? " unsaved key (" : " unsaved keys (") + keyList(unsaved_) + ")";
    closingProblem_ =
        rules_.name + ": cannot save " + path_ + " (" + lastError_ + "); its " + keys +
        (kept ? (one ? " is" : " are") + std::string(" kept in ") + sideFileOf(path_) + " and go" +
                    (one ? "es" : "") + " into it at the next start"
              : " could not be kept either (" + sideError + "): " + (one ? "it is" : "they are") +
                    " lost");
    std::cerr << closingProblem_ << "\n";  // the closing game tells its player, once for all
}

bool PrefStore::keepInSideFile(std::string& error) {
    if (!cleared_ && changed_.empty()) return true;  // only the side file seen, still there
    const std::string side = sideFileOf(path_);
    // An earlier closing's side file not written yet: this one's changes go on top of it.
    Pending pending;
    readPending(side, rules_, pending, false);
    pending = composed(rules_, std::move(pending), Pending{changed_, before_, cleared_});
    error = writeWholeFile(side, storeText(pendingJson(pending)));
    platform::persistWrites();
    return error.empty();
}

bool PrefStore::save(double lockWait) {
    const platform::FolderLock lock(folderOf(path_), lockWait);
    if (!lock.held()) {
        if (lock.error() == "busy") {
            lastError_ = "another instance of the game holds its folder's lock";
            retryAt_ = clock_() + kBusyRetryWait;  // another instance is saving: not a failure
        } else {
            saveFailed(lock.error());
        }
    } else if (saveLocked()) {
        return true;
    }
    // The closing save keeps what it could not write, under the lock when it has it, so that no
    // other instance's save takes the side file while it is being written.
    if (closed_) keepUnsaved();
    return false;
}

void PrefStore::settleKilledSave() {
    namespace fs = std::filesystem;
    const bool unwritten = removeLeftoverTemporary(path_);
    const std::string writing = writingFileOf(path_);
    std::error_code ec;
    if (!fs::exists(writing, ec)) {
        if (unwritten) platform::persistWrites();
        return;
    }
    const std::string side = sideFileOf(path_);
    if (!unwritten) {
        fs::remove(writing, ec);  // the save that took it had written the store's file
    } else if (!fs::exists(side, ec)) {
        fs::rename(writing, side, ec);
    } else {
        // A closing that could not have the lock wrote a side file meanwhile: both go into one.
        Pending first, then;
        readPending(writing, rules_, first, false);
        readPending(side, rules_, then, false);
        if (writeWholeFile(side, storeText(pendingJson(composed(rules_, first, then)))).empty())
            fs::remove(writing, ec);
    }
    platform::persistWrites();
}

bool PrefStore::saveLocked() {
    namespace fs = std::filesystem;
    settleKilledSave();
    // The newest store on disk, with a side file's changes and then this store's on top. Without
    // a readable file, what this store knows is the best there is.
    Values merged;
    std::string problem, clamped;
    switch (readStore(path_, rules_, merged, problem, clamped)) {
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
    const std::string side = sideFileOf(path_), writing = writingFileOf(path_);
    Pending kept;
    const bool withSide = readPending(side, rules_, kept, false) == FileState::Valid;
    if (withSide) applyPending(rules_, merged, kept);
    applyPending(rules_, merged, Pending{changed_, before_, cleared_});
    FileWriter out(path_);
    out.write(storeText(nlohmann::json(merged)));
    // The side file is set aside before the new file goes into place, so that a save killed
    // between the two leaves it either given back or written, never both (settleKilledSave).
    std::error_code ec;
    if (withSide && out.ok()) fs::rename(side, writing, ec);
    if (ec || !out.commit()) {
        if (withSide && !ec) fs::rename(writing, side, ec);
        saveFailed(out.ok() ? "cannot set aside " + side : out.error());
        return false;
    }
    if (!out.warning().empty()) std::cerr << out.warning() << "\n";
    if (withSide) fs::remove(writing, ec);
    platform::persistWrites();
    values_ = std::move(merged);
    changed_.clear();
    before_.clear();
    cleared_ = false;
    sideFileSeen_ = false;
    writeFailureReported_ = false;
    retryWait_ = 0;
    retryAt_ = 0;
    return true;
}

std::map<std::string, nlohmann::json> PrefStore::lastAgreed() const {
    // The side file seen at the start is not in the file as far as this store knows.
    if (sideFileSeen_) return valuesBeforeSide_;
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
    lastError_ = error;
    retryWait_ = retryWait_ == 0 ? kFirstRetryWait : std::min(2 * retryWait_, kMaxRetryWait);
    retryAt_ = clock_() + retryWait_;
    // The closing save says it once, in its own words.
    if (!writeFailureReported_ && !closed_)
        report(rules_.name + ": cannot save " + path_ + " (" + error +
               "); keeping the values and trying again later");
    writeFailureReported_ = true;
}

void PrefStore::report(const std::string& message) {
    std::cerr << message << "\n";
    if (onProblem) onProblem(message);
}

}  // namespace eng
