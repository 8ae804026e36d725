// The daily levels' record: the streak of days won in a row, the best streak, and whether today's
// level is won. A day counts when its level is won on that day. The record is kept in a store of
// its own beside the preferences (daily.json; in the browser the same storage), saved by the
// preference store's machinery: atomically, a damaged file set aside and reported once, and the
// saves of two instances joined (two runs of days that meet make one). Its one value:
//   "streak": {"day": D, "current": N, "best": N}
// D the day number (see level_tool/calendar.h) of the last day counted, N the days in a row up to
// it and the longest run so far. Each daily level's own results (attempts, wins, best shots
// left, stars) are in the results store, under the date's name (dailyResultsName).
#pragma once

#include <string>

namespace eng {
class Engine;
class PrefStore;
struct StoreRules;
}  // namespace eng

struct DailyStreak {
    int current = 0;  // days won in a row up to today or yesterday (0 once a day is missed)
    int best = 0;
    bool wonToday = false;
};

// The store's name ("daily": daily.json) and its rules.
inline constexpr const char* kDailyStore = "daily";
const eng::StoreRules& dailyRules();
// The engine's daily store, opened at the first call.
eng::PrefStore& dailyStore(eng::Engine& engine);

// The record as it stands on day `today`.
DailyStreak dailyStreak(const eng::PrefStore& store, long today);
// A win of the level of day `day`, played on that day; a day already counted, or one before the
// last counted, changes nothing.
void recordDailyWin(eng::PrefStore& store, long day);

// The name the results of the daily level of day `day` go under: "Daily 2027-03-10".
std::string dailyResultsName(long day);
