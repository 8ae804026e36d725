// The difficulty figure: how often a simple random player wins. The player fires every shot the
// level allows, the first 0.2 to 1.2 s after the level takes taps and each next one 0.2 to 1.2 s
// after the one before (uniform in steps of 0.05 s; the cool-down is always respected), until the
// level is decided. It knows nothing of the level, so its share of wins measures how much of the
// level's timing space wins: a person who aims does far better, but the levels a random player
// rarely wins are the ones people find hard. The figure is log2(1 / share): 0 always won, 1 half
// the time, 5 one time in 32; a level never won in N plays gets log2(2N), marked as a bound.
#pragma once

#include <cstdint>
#include <vector>

#include "level_game.h"

namespace bot {

struct Difficulty {
    int players = 0;
    int wins = 0;
    double share = 0;        // wins / players
    double medianShots = 0;  // shots fired by the median won play (0 when none won)
    double figure = 0;       // log2(1 / share); log2(2 * players) when nothing won
    bool bound = false;      // nothing won: the figure is a lower bound
    double firstShotLosses =
        0;  // the share of plays lost by their first shot (how forgiving the start is)
};

// The tap frames of `players` random plays of a level that allows `shots` shots.
std::vector<std::vector<int>> randomPlays(int players, int shots, uint64_t seed);

// Plays `players` random plans of the level `game` holds at its start (the game is left as it
// is). Plays that share their first taps share their frames: each divergence is a process copy.
Difficulty measureDifficulty(LevelGame& game, int players, uint64_t seed);

}  // namespace bot
