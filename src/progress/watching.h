// What the player is watching instead of playing: a level's solution ("Show me", its stored plan
// played by itself) or their own best win. While a watch lasts the level records no result and
// writes no progress, and its panels stay hidden; when the watched play has ended the game goes
// back to where the player was (the level's start for a solution, the level select for a best).
#pragma once

#include <string>

namespace progress {

enum class Watch { None, Solution, Best };

struct Watching {
    Watch what = Watch::None;
    std::string level;     // the results name of the level watched ("12")
    std::string scene;     // its scene
    std::string returnTo;  // the scene the player goes back to
    bool on() const { return what != Watch::None; }
};

// The watch going on now (what is None while the player plays). It outlives scene loads.
const Watching& watching();

}  // namespace progress
