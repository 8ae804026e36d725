// What the player is watching instead of playing: a level's solution ("Show me": its stored plan
// played by itself, the launcher firing at the plan's moments) or their own best win, both played
// by the engine's input player from the level's start, at normal speed. While a watch lasts the
// level records no result and writes no progress, its panels stay hidden and the player's own
// taps are not the game's; once the watched play has ended (LevelOutcome ends it), the game goes
// back to where the player was: the level's start for a solution, the level select for a best.
#pragma once

#include <string>
#include <vector>

#include "engine/io/recording.h"

namespace eng {
class Engine;
}

namespace progress {

enum class Watch { None, Solution, Best };

struct Watching {
    Watch what = Watch::None;
    std::string returnTo;  // the scene the player goes back to
    bool begun = false;    // the watched scene has started
    bool on() const { return what != Watch::None; }
};

// The watch going on now (what is None while the player plays). It outlives scene loads.
const Watching& watching();

// Where a finger taps in a demonstration, as fractions of the screen from the top left: low in
// the middle, where a thumb rests, clear of the buttons at the top.
inline constexpr double kDemoTapX = 0.5, kDemoTapY = 0.86;
// Seconds of the demonstration after the plan's last tap (the level settles long before).
inline constexpr double kDemoTail = 12;

// A recording of the plan `taps` (real seconds from the level's start) played on `scene` from a
// fresh start, at frames of 1/60 s as the level bot proved it: each tap goes down at the first
// frame at or after its time and comes up in the next.
eng::Recording solutionRecording(const std::string& scene, const std::vector<float>& taps,
                                 int screenWidth, int screenHeight);

// Starts watching `play` (its scene loads at the next frame); `returnTo` is where the player goes
// when it has ended.
void startWatch(eng::Engine& engine, Watch what, const std::string& returnTo,
                const eng::Recording& play);
// Ends the watch going on: the player's input is the game's again and `returnTo` loads.
void endWatch(eng::Engine& engine);
// The watched scene has started (its level's outcome says so).
void beginWatch();
// The watched scene goes: a watch it began and nothing ended (the scene left some other way) is
// over, the player's input the game's again, and whatever replaces the scene stays.
void leaveWatch(eng::Engine& engine);
// Forgets a watch an earlier game session in the process asked for (its engine is gone).
void forgetWatch();

}  // namespace progress
