// The search for a winning plan: from a state of the level, every tap frame over the next few
// seconds is tried in a copy of the process (see branching.h), the tries are grouped into windows
// of frames that end alike (won, lost, or the same balls crushed), and the search goes on
// depth first from the middle of the windows that leave the fewest walls between the launcher
// and the way out, the widest first, so the plan it finds is short and gives a person room. It
// copes with anything the level does over time (turning, reversing and stopping areas, satellites,
// blasts, time limits, launcher modes) because it only watches the real game play out.
#pragma once

#include <vector>

#include "level_game.h"

namespace bot {

struct SearchSettings {
    int horizonFrames = 480;  // how far ahead of a state the next tap is looked for (8 s)
    int scanStep = 3;  // frames between tried taps; windows narrower than this are unfair anyway
    int minGapFrames = 15;  // between taps of a plan: leaves a person room on both sides
    // Followed windows must look this wide in the scan: the tries see a window only to the scan
    // step, and the window of a whole plan (the other taps kept) can be narrower than a shot's.
    int wantedFrames = 9;
    int branching = 6;          // windows followed from one state
    int nodeBudget = 400;       // states searched before giving up
    double secondsBudget = 40;  // and the time it may take
    bool verbose = false;       // describe every state's windows on standard error
};

struct SearchResult {
    bool found = false;
    std::vector<int> taps;   // tap frames
    bool exhausted = false;  // it stopped at its budget without a fair plan
    int states = 0;          // states searched
    int tries = 0;           // taps tried
};

// Searches a plan for the level `game` holds at its start; the game itself is left as it is.
SearchResult searchPlan(LevelGame& game, const SearchSettings& settings);

}  // namespace bot
