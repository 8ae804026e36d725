#include "daily/daily_streak.h"

#include <algorithm>

#include "engine/io/prefs.h"

namespace {
constexpr const char* kWonDay = "DailyWonDay";
constexpr const char* kStreak = "DailyStreak";
constexpr const char* kBest = "DailyBest";
}  // namespace

DailyStreak dailyStreak(const eng::PrefStore& prefs, long today) {
    DailyStreak s;
    s.best = prefs.getInt(kBest);
    if (!prefs.hasKey(kWonDay)) return s;
    const long last = prefs.getInt(kWonDay);
    s.wonToday = last == today;
    if (last == today || last == today - 1) s.current = prefs.getInt(kStreak);
    return s;
}

void recordDailyWin(eng::PrefStore& prefs, long day) {
    const bool any = prefs.hasKey(kWonDay);
    const long last = prefs.getInt(kWonDay);
    if (any && last >= day) return;
    const int streak = any && last == day - 1 ? prefs.getInt(kStreak) + 1 : 1;
    prefs.setInt(kWonDay, static_cast<int>(day));
    prefs.setInt(kStreak, streak);
    prefs.setInt(kBest, std::max(prefs.getInt(kBest), streak));
}
