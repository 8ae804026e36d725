// The path odds: a finding figure that still ranks the levels no random play wins. For each tap of
// the plan, the taps before it kept, every moment the random player might tap next (its timeline's
// choices after the plan's previous tap) is tried once: the share w_i of them that wins at once,
// and the share q_i that crushes just what the plan's tap crushes, so the plan's way goes on. A
// random player who keeps to the plan's way wins with about
//     P = w_1 + q_1 w_2 + q_1 q_2 w_3 + ...
// and the figure is log2(1 / P). It counts one way to win, so it reads at least as hard as the
// random player's figure where both are known (the README says how closely); w_1 is the share of
// single random taps that win the level at once.
#pragma once

#include <vector>

#include "level_game.h"
#include "random_player.h"

namespace bot {

struct PathOdds {
    double odds = 0;           // P
    double figure = 0;         // log2(1 / P); 0 without a plan
    bool bound = false;        // no try won: the figure is a lower bound
    double singleTapWins = 0;  // w_1
    int tries = 0;
    std::vector<double> follow, win;  // q_i and w_i per tap
};

// Measures the path odds of `taps` (frames) over `timeline` on the level `game` holds at its start,
// started fresh (the game is left as it is).
PathOdds measurePathOdds(LevelGame& game, const std::vector<int>& taps, const Timeline& timeline);

}  // namespace bot
