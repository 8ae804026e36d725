// A plan played from the start (whether it wins, and why not) and the room each of its taps has:
// the window of frames around the tap in which it can go down, the other taps kept where they
// are, and the plan still wins in both phases of the level (see level_game.h). Taps are moved to
// the middle of their windows, so a tap a little early or late wins as well as one a little late
// or early.
#pragma once

#include <string>
#include <vector>

#include "level_game.h"

namespace bot {

struct PlanResult {
    bool won = false;       // won as a stored plan: every tap fired, the last one won
    bool levelWon = false;  // the level was won, whenever (taps after the win fire nothing)
    int fired = 0;          // taps that fired a shot
    int winFrame = 0;       // the frame the win was seen in
    std::string failure;    // why it did not win, for people
    bool freshWon = false;  // played both ways: it won as a stored plan in the fresh phase
};

// Plays `taps` (frames) from the start of `game`, entered in `phase`, in a copy; with `afterWin`
// frames played on after the win, in which no loss may come.
PlanResult playPlan(LevelGame& game, Phase phase, const std::vector<int>& taps, int afterWin = 0);

// Plays the plan in both phases; the first failure, named with its phase.
PlanResult playPlanBothWays(LevelGame& game, const std::vector<int>& taps, int afterWin = 0);

struct TapWindow {
    int early = 0, late = 0;  // the winning frames run from tap + early to tap + late
    bool openEarly = false;   // the run went on past what was measured (so the window is wider)
    bool openLate = false;
    // With every frame of the reach measured: the longest run of winning frames there, which may
    // lie beside the tap (a better place for it).
    int bestFirst = 0, bestFrames = 0;  // bestFirst relative to the tap
    int frames() const { return late - early + 1; }
    double seconds() const { return frames() * kFrameSeconds; }
};

// The phases a window is measured in: both, or the fresh start alone.
enum class Phases { Both, FreshOnly };

// Measures each tap's window up to `reach` frames on either side (and never past the taps before
// and after it), in both phases: a frame counts when the plan wins both ways. A tap whose own
// frame does not win has an empty window (frames() 0). With `everyFrame` the whole reach is
// measured, not only up to the first loss after the tap.
std::vector<TapWindow> measureWindows(LevelGame& game, const std::vector<int>& taps, int reach,
                                      bool everyFrame = false, Phases phases = Phases::Both);

// Moves each tap, first to last, to the middle of its window (the later taps kept, so the plan
// keeps winning), and a tap whose window is narrower than `fairFrames` to the middle of the widest
// winning run beside it when that keeps the plan winning; a few rounds, until nothing moves.
// Returns the windows of the plan as it ends. A plan that wins only started fresh is centred on
// its fresh windows (`phases`): a frame from their edges, it usually wins through Next too.
std::vector<TapWindow> centreTaps(LevelGame& game, std::vector<int>& taps, int reach,
                                  int fairFrames, Phases phases = Phases::Both);

}  // namespace bot
