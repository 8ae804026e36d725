// One shot played out: the tap goes down in its frame, then the level runs until the shot has
// settled (its bullet gone, blasts over, broken lines cleared) or the level has ended.
#pragma once

#include <cstdint>
#include <vector>

#include "level_game.h"

namespace bot {

enum class ShotResult : uint8_t {
    NotFired,  // the tap came too early, during the cool-down or with no shot left
    Won,
    Lost,
    Crushed,  // balls went, the level goes on
    Missed,   // nothing changed (a shot only a turning launcher's mode can use)
};

const char* resultName(ShotResult r);

struct ShotOutcome {
    ShotResult result = ShotResult::NotFired;
    int settledFrame = 0;      // the frame after which the shot had settled
    uint64_t crushedSign = 0;  // a signature of the crushed balls after the shot
    int crushedCount = 0;
    int wallsInTheWay = 0;  // after the shot (see LevelGame::wallsInTheWay)
    int firstCrushed = -1;  // a ball the shot crushed (its index in scene order), for people
};

// A signature of which balls are crushed.
uint64_t crushedSignature(const std::vector<bool>& crushed);

// Taps in `frame` (later than game.frame()) and runs the level until the shot has settled.
ShotOutcome playShot(LevelGame& game, int frame);

}  // namespace bot
