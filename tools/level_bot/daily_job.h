// The daily levels' proofs (<assets>/Daily/Levels.json). A stored day is proven as a stored
// level is replayed: the game builds the day's scene through its own daily path, the stored plan
// must win with every tap's window fair, and its proof must be its level's fingerprint (a day's
// proof holds no taps: playing them here is what proves them). A day is made by trying the
// generator's levels for it in turn (levels::levelSeed(day, attempt)), each with a layout no
// numbered level and no other day has: the random player's difficulty figure must fall in the
// band, and a search must find a fair plan; the first that passes is stored with its plan and
// figure.
#pragma once

#include <string>
#include <vector>

#include "level_job.h"
#include "level_store.h"

namespace bot {

// The band of difficulty figures a daily level must measure in (see random_player.h): harder
// than the rests of the numbered levels, below their peaks.
struct DailyBand {
    double low = 2.0, high = 4.5;
    // The share of random plays lost by their first tap may be at most this: the start forgives
    // a player who taps at once, as the numbered levels' starts mostly do (their median is 0.33).
    double firstShotLosses = 0.6;
};

struct DailySettings {
    BotSettings bot;  // the searches and windows; with bot.players a replay measures the figure
    DailyBand band;
    int players = 500;   // random plays for a candidate's figure
    int attempts = 120;  // levels tried for a day before it is given up
};

// Where the stored daily levels are: under the asset folder the game reads them from.
std::string dailyLevelsFile(const LevelFolders& folders);

// Proves the stored levels of `days` (day numbers), `jobs` at a time; raises
// levels::DescriptionError for a stored file or level that is broken or stale.
std::vector<LevelReport> proveDays(const LevelFolders& folders, const std::vector<long>& days,
                                   const DailySettings& settings, int jobs);

// Makes, proves and stores the levels of `days` (days in a row, from the stored file's first day
// up to one past its last; a new file starts at the first of them). The reports say, per day,
// the plan found or why none was; a day without one is not stored, nor any after it that would
// leave a gap.
std::vector<LevelReport> makeDays(const LevelFolders& folders, const std::vector<long>& days,
                                  const DailySettings& settings, int jobs);

// Writes the levels' palette (tools/levels/palette.json) into the stored daily levels, the levels
// themselves unchanged: colours change no outcome, so no day needs proving again.
void refreshDailyPalette(const LevelFolders& folders);

}  // namespace bot
