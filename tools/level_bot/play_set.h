// Many plays of one level at once, each a list of tap frames: plays that share their first taps
// share their frames, and each divergence is a copy of the process, so thousands of plays cost
// little more than their differences. The random player, the execution figure and the joint
// window play their plans through this.
#pragma once

#include <vector>

#include "level_game.h"

namespace bot {

struct PlayEnd {
    char decided = 0;  // 1 won, 2 lost
    char shots = 0;    // shots fired when it was decided
    bool won() const { return decided == 1; }
};

// Plays each of `plays` (tap frames, increasing within a play) from the start of the level `game`
// holds, entered in `phase`; the game itself is left as it is. A play is won when the level is,
// whenever that comes; taps that fire nothing (too early, in the cool-down) are a player's misses,
// and a tap whose frame has passed goes down in the next one.
std::vector<PlayEnd> playAll(LevelGame& game, Phase phase,
                             const std::vector<std::vector<int>>& plays);

// The taps in increasing frames from frame 1, none sharing a frame (a tap that would goes down in
// the next one), as a finger's taps come.
std::vector<int> inOrder(std::vector<int> taps);

}  // namespace bot
