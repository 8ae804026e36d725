// The execution figure: how often a person who knows the plan wins it with a person's timing.
// Every tap of the plan is moved by its own Gaussian error (deviation 40 ms, and 80 ms) and the
// level is played; half the plays start it fresh and half reach it through Next (see
// level_game.h). Seeded, so a run repeats; 1200 plays give the share within 3 % (95 % of runs).
#pragma once

#include <cstdint>
#include <vector>

#include "level_game.h"

namespace bot {

struct Execution {
    double sigma = 0;  // seconds
    int plays = 0;
    int wins = 0;
    double share() const { return plays ? static_cast<double>(wins) / plays : 0; }
    // Half the width of the share's 95 % interval.
    double margin() const;
};

// Plays `plays` noisy plays of `taps` on the level `game` holds at its start (left as it is).
Execution measureExecution(LevelGame& game, const std::vector<int>& taps, double sigma, int plays,
                           uint64_t seed);

}  // namespace bot
