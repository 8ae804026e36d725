// The daily levels' record: the streak of days won in a row, the best streak, and whether
// today's level is won. Kept in three preference keys ("DailyWonDay", the number of the last
// day won; "DailyStreak", the days in a row up to it; "DailyBest"), so it is saved, merged and
// synced as the preferences are.
#pragma once

namespace eng {
class PrefStore;
}

struct DailyStreak {
    int current = 0;  // days won in a row up to today or yesterday (0 once a day is missed)
    int best = 0;
    bool wonToday = false;
};

// The record as it stands on day `today` (a day number, see level_tool/calendar.h).
DailyStreak dailyStreak(const eng::PrefStore& prefs, long today);
// A win of the level of day `day`, played on that day; a day already counted, or one before the
// last counted, changes nothing.
void recordDailyWin(eng::PrefStore& prefs, long day);
