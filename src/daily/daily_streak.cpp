// The streak's record: its check, the join of two instances' saves, and the count of days.
#include "daily/daily_streak.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/io/prefs.h"
#include "level_tool/calendar.h"

namespace {

constexpr const char* kStreak = "streak";
constexpr int kMostDays = 10000000;

// A run covers the days from day - current + 1 to day: day 100 with current 3 stands for 98, 99
// and 100.
struct Run {
    long day = 0;  // the last day counted
    int current = 0, best = 0;
};

// The record's problem, or empty.
std::string runProblem(const std::string& key, const nlohmann::json& value) {
    if (key != kStreak) return "an unknown key \"" + key + "\" (only \"streak\")";
    if (!value.is_object() || value.size() != 3) return "\"streak\" is not {day, current, best}";
    for (const char* field : {"day", "current", "best"}) {
        const auto found = value.find(field);
        // Compared as a double, so a number too large for int or long is refused here, before the
        // narrowing reads below and in runOf.
        if (found == value.end() || !found->is_number_integer() || found->get<double>() < 0 ||
            found->get<double>() > kMostDays)
            return std::string("\"streak\": \"") + field + "\" is not a whole number from 0 to " +
                   std::to_string(kMostDays);
    }
    if (value["current"].get<int>() < 1 || value["best"].get<int>() < value["current"].get<int>())
        return "\"streak\": \"current\" is not from 1 to \"best\"";
    return {};
}

// Anything but an object means no day counted yet and gives a run of zeros; an object must already
// have passed runProblem, as its fields are read unchecked.
Run runOf(const nlohmann::json& j) {
    if (!j.is_object()) return {};
    return {j["day"].get<long>(), j["current"].get<int>(), j["best"].get<int>()};
}

nlohmann::json jsonOf(const Run& r) {
    return {{"day", r.day}, {"current", r.current}, {"best", r.best}};
}

// Two instances counted days: the run that ends later stands, and takes in the other's days when
// the two runs meet (one won day 99, the other then day 100 without seeing it).
nlohmann::json joinRuns(const std::string&, const nlohmann::json& fileJson, const nlohmann::json&,
                        const nlohmann::json& oursJson) {
    if (!fileJson.is_object()) return oursJson;
    const Run file = runOf(fileJson), ours = runOf(oursJson);
    const Run& later = ours.day >= file.day ? ours : file;
    const Run& earlier = ours.day >= file.day ? file : ours;
    long first = later.day - later.current + 1;
    // The runs meet when the earlier one ends no sooner than the day before the later one starts.
    // With 95 to 99 (day 99, current 5) and day 100 alone, first is 100, 99 + 1 reaches it, first
    // becomes 95 and the joined run is 6 days. Had the earlier run ended on day 98, first would
    // stay 100 and current 1.
    if (earlier.day + 1 >= first) first = std::min(first, earlier.day - earlier.current + 1);
    Run out = later;
    out.current = static_cast<int>(std::min<long>(later.day - first + 1, kMostDays));
    // The joined run can be longer than either side's best, so it competes too; this also keeps
    // best from falling below current, which runProblem demands.
    out.best = std::max({file.best, ours.best, out.current});
    return jsonOf(out);
}

}  // namespace

const eng::StoreRules& dailyRules() {
    static const eng::StoreRules rules{runProblem, joinRuns, kDailyStore};
    return rules;
}

eng::PrefStore& dailyStore(eng::Engine& engine) {
    return engine.store(kDailyStore, dailyRules());
}

DailyStreak dailyStreak(const eng::PrefStore& store, long today) {
    DailyStreak s;
    const nlohmann::json& value = store.getValue(kStreak);
    if (!value.is_object()) return s;
    const Run run = runOf(value);
    s.best = run.best;
    s.wonToday = run.day == today;
    // A run that ended yesterday still stands, since today can still be won. An older one shows as
    // 0 here while the stored record stays as it is, until the next win replaces it.
    if (run.day == today || run.day == today - 1) s.current = run.current;
    return s;
}

void recordDailyWin(eng::PrefStore& store, long day) {
    const nlohmann::json& value = store.getValue(kStreak);
    const bool any = value.is_object();
    const Run last = runOf(value);
    // Days only move forward: a second win of the same day, or a win after the clock was set back,
    // leaves the record alone.
    if (any && last.day >= day) return;
    Run next;
    next.day = day;
    // After day 99 with current 4, a win on day 100 gives 5, while a win on day 102 starts again
    // at 1.
    next.current = any && last.day == day - 1 ? std::min(last.current + 1, kMostDays) : 1;
    next.best = std::max(last.best, next.current);
    store.setValue(kStreak, jsonOf(next));
}

std::string dailyResultsName(long day) {
    return "Daily " + levels::dateText(levels::dateOfDay(day));
}
