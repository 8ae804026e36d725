// The finding figure: how often a patient random player wins. It fires every shot the level
// allows, the first after a wait drawn from the level's own timeline (from 0.2 s after the level
// takes taps up to the moment of the plan's last tap) and each next one after a gap drawn up to the
// plan's longest gap (never less than 0.2 s to 1.2 s), uniform in steps of 0.05 s, until the level
// is decided. So every plan the bot finds lies within its reach, however long the level waits
// for its moment. It knows nothing of the level, so its share of wins measures how much of the
// level's timing space wins: the levels a random player rarely wins are the ones people have to
// think about. The figure is log2(1 / share): 0 always won, 1 half the time, 5 one time in 32; a
// level never won in N plays gets log2(2N), marked as a bound.
#pragma once

#include <cstdint>
#include <vector>

#include "level_game.h"

namespace bot {

// The random player's timeline for one level, in frames.
struct Timeline {
    int firstFrom = 0, firstTo = 0;  // the frame of the first tap
    int gapFrom = 0, gapTo = 0;      // frames between taps
    static constexpr int kStep = 3;  // 0.05 s: finer than a person's timing
    // Spans the plan `taps` (frames): the first tap up to its last, gaps up to its longest.
    static Timeline spanning(const std::vector<int>& taps);
    // The frames a tap may take after a tap at `previous` (the first tap's when `previous` is 0).
    std::vector<int> choices(int previous) const;
};

struct Difficulty {
    int players = 0;
    int wins = 0;
    double share = 0;        // wins / players
    double medianShots = 0;  // shots fired by the median won play (0 when none won)
    double figure = 0;       // log2(1 / share); log2(2 * players) when nothing won
    bool bound = false;      // nothing won: the figure is a lower bound
    double firstShotLosses =
        0;  // the share of plays lost by their first shot (how forgiving the start is)
    Timeline timeline;
};

// The tap frames of `players` random plays of a level that allows `shots` shots.
std::vector<std::vector<int>> randomPlays(int players, int shots, const Timeline& timeline,
                                          uint64_t seed);

// Plays `players` random plans over `timeline` of the level `game` holds at its start, started
// fresh (the game is left as it is).
Difficulty measureDifficulty(LevelGame& game, int players, const Timeline& timeline, uint64_t seed);

}  // namespace bot
