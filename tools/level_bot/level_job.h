// The bot's work on one level: search a plan (and store it) or replay the stored one, measure
// each tap's window, and measure the random player; several levels at once, each in its own copy
// of the process.
#pragma once

#include <optional>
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

// A plan (tap frames) played from the start of `game` and measured: its windows, and what is
// wrong with it if anything (LevelReport::problem; ok when it wins with every window fair). With
// `widen`, a narrow tap is first moved to the widest winning run beside it.
LevelReport judgePlan(LevelGame& game, std::vector<int> taps, const BotSettings& s, bool widen);
// The better of two judged plans: a fair one, else the one with the wider narrowest window.
bool betterPlan(const LevelReport& a, const LevelReport& b);
// Searches with growing demands on the windows until the plan found is fair; the best plan
// judged, or nothing when no search found a winning one. The work done is added to `work`.
std::optional<LevelReport> searchFairPlan(LevelGame& game, const BotSettings& s, LevelReport& work);

// One level, in this process. `level` was read by `files`; raises eng::LoadError when its scene
// does not load.
LevelReport runLevel(const LevelStore& files, const LevelFile& level, const BotSettings& settings);

// The levels, `jobs` at a time, each in a copy of this process; the reports in level order.
std::vector<LevelReport> runLevels(const LevelStore& files, const std::vector<LevelFile>& levels,
                                   const BotSettings& settings, int jobs);

}  // namespace bot
