// The daily level's scene, "Daily": the engine builds it (a scene source) at every load from the
// stored level of the chosen day, with the level tool's scene maker, so every device builds the
// same level for a date, offline. The day is chosen by the main page's Today button (today on
// the device's clock) or by --daily; a restart builds the same day again.
#pragma once

#include <optional>

#include "engine/core/engine.h"
#include "level_tool/calendar.h"
#include "level_tool/description.h"
#include "level_tool/palette.h"

inline constexpr const char* kDailyScene = "Daily";

// Today on the device's clock, as a day number.
long deviceToday();
// Chooses the day the daily scene plays (nothing: today, at each load). A day that is today
// when chosen counts for the streak when won.
void chooseDailyDay(std::optional<long> day);
// The day the daily scene plays now.
long dailyDay();

// The scene of daily level `d` on `date`, which is the stored level `index`, named "Daily" at
// `buildIndex`: the level as its description makes it, its win writing no level's progress, its
// results under the date's name (dailyResultsName) and no best play kept, its label the date, and
// the object "Daily" that counts the win for the streak.
nlohmann::json dailySceneOf(const levels::Description& d, const levels::Palette& palette,
                            const levels::Date& date, int index, int buildIndex, bool today);

// Makes "Daily" a scene of `engine`, built from the stored daily levels for the chosen day.
void installDailyLevels(eng::Engine& engine);
