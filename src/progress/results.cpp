// Level records: their checks, the join of two instances' saves, and the stars rule.
#include "progress/results.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/io/prefs.h"

namespace progress {
namespace {

// Reads, changes and writes back one JSON record per level. The field tables below drive the
// check, the writing and the reading alike, while the join of two instances' saves treats fields
// by rules of their own. The recording methods each fetch a record, alter it and put the whole of
// it back, so a field left untouched keeps its value. The check and the join reach the store as
// callbacks through resultRules.
constexpr int kMostCount = 1000000000;
constexpr int kMostShots = 10000;
constexpr double kMostSeconds = 1e6;
constexpr size_t kLongestName = 64;

struct IntField {
    const char* name;
    int LevelResult::*member;
    int low, high;
};
// A new whole-number field needs a row here, or it is neither saved nor read and a record holding
// it is refused; joinRecords needs its own line for it too.
constexpr IntField kIntFields[] = {{"attempts", &LevelResult::attempts, 0, kMostCount},
                                   {"lossStreak", &LevelResult::lossStreak, 0, kMostCount},
                                   {"wins", &LevelResult::wins, 0, kMostCount},
                                   {"best", &LevelResult::best, -1, kMostShots},
                                   {"stars", &LevelResult::stars, 0, kMostStars}};
struct BoolField {
    const char* name;
    bool LevelResult::*member;
};
constexpr BoolField kBoolFields[] = {{"watched", &LevelResult::watched},
                                     {"helped", &LevelResult::helped}};
constexpr const char* kFastest = "fastest";

std::string quoted(const std::string& text) {
    // Bytes that are not valid UTF-8 are replaced rather than making dump throw, so a damaged name
    // can still be reported.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Why `value` is not a level record, or empty.
std::string recordProblem(const std::string& key, const nlohmann::json& value) {
    const std::string where = "the record of " + quoted(key);
    if (key.empty() || key.size() > kLongestName)
        return "a level name of " + std::to_string(key.size()) + " bytes (1 to 64)";
    if (!value.is_object()) return where + " is not an object";
    // Fields are checked only when present: a missing one is accepted, and fromJson leaves its
    // default.
    for (const auto& [name, field] : value.items()) {
        bool known = false;
        for (const IntField& f : kIntFields) {
            if (name != f.name) continue;
            known = true;
            // Compared as double, so a number too large for int is caught before fromJson narrows
            // it. 3.0 is refused too, because the JSON library holds it as a floating-point
            // number.
            if (!field.is_number_integer() || field.get<double>() < f.low ||
                field.get<double>() > f.high)
                return where + ": \"" + name + "\" is not a whole number from " +
                       std::to_string(f.low) + " to " + std::to_string(f.high);
        }
        for (const BoolField& f : kBoolFields) {
            if (name != f.name) continue;
            known = true;
            if (!field.is_boolean()) return where + ": \"" + name + "\" is not true or false";
        }
        if (name == kFastest) {
            known = true;
            if (!field.is_number() || !(field.get<double>() >= 0) ||
                field.get<double>() > kMostSeconds)
                return where + ": \"fastest\" is not a number of seconds from 0 to 1000000";
        }
        if (!known) return where + " has an unknown field " + quoted(name);
    }
    return {};
}

LevelResult orEmpty(const nlohmann::json& j) {
    return j.is_object() ? fromJson(j) : LevelResult{};
}

// Two instances saved the same level: counts add up what each played since it last read the
// file, bests keep the better, and a flag or a streak this store changed is this store's.
nlohmann::json joinRecords(const std::string&, const nlohmann::json& fileJson,
                           const nlohmann::json& beforeJson, const nlohmann::json& oursJson) {
    const LevelResult file = orEmpty(fileJson), before = orEmpty(beforeJson),
                      ours = orEmpty(oursJson);
    auto added = [&](int LevelResult::*m) {
        // With 10 before, 12 here and 11 in the file, the result is 13: the file's count plus the
        // two plays added here. With counts of at most a billion the sum stays within two billion,
        // which fits a 32-bit int.
        return std::clamp(file.*m + (ours.*m - before.*m), 0, kMostCount);
    };
    LevelResult out;
    out.attempts = added(&LevelResult::attempts);
    out.wins = added(&LevelResult::wins);
    const bool wonHere = ours.wins > before.wins;
    if (wonHere) {
        out.lossStreak = ours.lossStreak;  // the losses since this store's win
    } else if (ours.lossStreak != before.lossStreak) {
        out.lossStreak = added(&LevelResult::lossStreak);
    } else {
        out.lossStreak = file.lossStreak;
    }
    out.best = std::max(file.best, ours.best);
    // Zero means no win yet, so the smaller time is taken only when both are set; otherwise the
    // larger picks the one that exists, or 0.
    out.fastest = file.fastest > 0 && ours.fastest > 0 ? std::min(file.fastest, ours.fastest)
                                                       : std::max(file.fastest, ours.fastest);
    out.stars = std::max(file.stars, ours.stars);
    out.watched = file.watched || ours.watched;
    // This flag goes both ways, set by watching and cleared by a win, so joining with "or" could
    // bring back one that a win here had cleared.
    out.helped = ours.helped != before.helped ? ours.helped : file.helped;
    return toJson(out);
}

double toMilliseconds(double seconds) {
    // The result is still in seconds, rounded to three decimals: 4.2346 becomes 4.235.
    return std::round(seconds * 1000) / 1000;
}

}  // namespace

int starsFor(int shotsUsed, int planShots, bool helped) {
    if (helped || planShots <= 0) return 1;
    if (shotsUsed <= planShots) return 3;
    if (shotsUsed == planShots + 1) return 2;
    return 1;
}

const eng::StoreRules& resultRules() {
    static const eng::StoreRules rules{recordProblem, joinRecords, kResultsStore};
    return rules;
}

nlohmann::json toJson(const LevelResult& r) {
    nlohmann::json j = nlohmann::json::object();
    for (const IntField& f : kIntFields) j[f.name] = r.*f.member;
    j[kFastest] = r.fastest;
    for (const BoolField& f : kBoolFields) j[f.name] = r.*f.member;
    return j;
}

LevelResult fromJson(const nlohmann::json& j) {
    LevelResult r;
    for (const IntField& f : kIntFields)
        if (j.contains(f.name)) r.*f.member = j[f.name].get<int>();
    if (j.contains(kFastest)) r.fastest = j[kFastest].get<double>();
    for (const BoolField& f : kBoolFields)
        if (j.contains(f.name)) r.*f.member = j[f.name].get<bool>();
    return r;
}

Results::Results(eng::Engine& engine) : store_(engine.store(kResultsStore, resultRules())) {}

LevelResult Results::get(const std::string& level) const {
    return orEmpty(store_.getValue(level));
}

void Results::put(const std::string& level, const LevelResult& r) {
    store_.setValue(level, toJson(r));
}

LevelResult Results::recordWin(const std::string& level, const Win& win) {
    LevelResult r = get(level);
    r.attempts = std::min(r.attempts + 1, kMostCount);
    r.wins = std::min(r.wins + 1, kMostCount);
    r.lossStreak = 0;
    r.best = std::max(r.best, std::clamp(win.shotsLeft, 0, kMostShots));
    // A win that rounds to 0 is kept as 0.001, because 0 stands for no win yet.
    const double seconds = std::clamp(toMilliseconds(win.seconds), 0.001, kMostSeconds);
    r.fastest = r.fastest > 0 ? std::min(r.fastest, seconds) : seconds;
    // Uses the helped flag before the next line clears it; swapped, a helped win could earn three
    // stars.
    r.stars = std::max(r.stars, starsFor(win.shotsUsed, win.planShots, r.helped));
    r.helped = false;
    put(level, r);
    return r;
}

LevelResult Results::recordLoss(const std::string& level) {
    // The helped flag is left alone, so the one-star limit lasts through losses until a win.
    LevelResult r = get(level);
    r.attempts = std::min(r.attempts + 1, kMostCount);
    r.lossStreak = std::min(r.lossStreak + 1, kMostCount);
    put(level, r);
    return r;
}

LevelResult Results::recordWatched(const std::string& level) {
    LevelResult r = get(level);
    r.watched = true;
    r.helped = true;
    put(level, r);
    return r;
}

int Results::totalStars() const {
    int total = 0;
    // Only numbered levels count; records under other names, such as a daily level's, are not
    // visited.
    for (int level = 1; level <= kLevelCount; ++level) total += get(level).stars;
    return total;
}

}  // namespace progress
