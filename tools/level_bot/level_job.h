// The bot's work on one level: search a plan (and store it) or replay the stored one, measure
// each tap's window, and measure the random player; several levels at once, each in its own copy
// of the process.
#pragma once

#include <vector>

#include "level_report.h"
#include "level_store.h"
#include "plan_search.h"

namespace bot {

enum class Mode { Search, Replay };

struct BotSettings {
    Mode mode = Mode::Search;
    SearchSettings search;
    int reachFrames = 30;  // how far each side of a tap its window is measured
    int players = 0;       // random plays for the difficulty (0: none)
    uint64_t seed = 0;
    bool write = false;  // store found plans in the descriptions
    // Frames played on after a win in which nothing may lose it (the bullet lifetime and more).
    int afterWin = 150;
};

// One level, in this process. `level` was read by `files`; raises eng::LoadError when its scene
// does not load.
LevelReport runLevel(const LevelStore& files, const LevelFile& level, const BotSettings& settings);

// The levels, `jobs` at a time, each in a copy of this process; the reports in level order.
std::vector<LevelReport> runLevels(const LevelStore& files, const std::vector<LevelFile>& levels,
                                   const BotSettings& settings, int jobs);

}  // namespace bot
