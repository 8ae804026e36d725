// The joint window of a plan: the largest shift every tap may take at once and the plan still
// wins. A person's taps are all a little off together, so a window measured one tap at a time
// with the others exact says too much. For a shift of s frames every tap goes down s early, on
// time or s late, in every combination (3^n plays of a plan of n taps, both phases of the level),
// for s = 1, 2, ... until a play loses; the joint window is the last s that won them all. A plan
// is fair when it is at least kFairShift: 0.05 s either way, a window of 0.117 s.
#pragma once

#include <vector>

#include "level_game.h"

namespace bot {

inline constexpr int kFairShift = 3;

struct JointWindow {
    int frames = 0;     // every tap may move this far either way
    bool open = false;  // the largest shift tried still won: the window is wider
    int plays = 0;      // plays it took
    double seconds() const { return frames * kFrameSeconds; }
};

// Measures the joint window of `taps` (frames) on the level `game` holds at its start, up to
// `most` frames.
JointWindow measureJointWindow(LevelGame& game, const std::vector<int>& taps, int most);

}  // namespace bot
