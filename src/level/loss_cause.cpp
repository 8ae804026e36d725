/*
 * Holds the loss cause and struck wall beside GameManager::GameOver; the getters report them only
 * while that flag is set.
 */
#include "level/loss_cause.h"

#include "level/game_manager.h"

namespace {
LossCause cause = LossCause::None;
std::optional<StruckWall> struck;
const std::optional<StruckWall> kNone;
}  // namespace

void loseLevel(LossCause why, const eng::GameObject* wall) {
    // A flag raised elsewhere leaves the cause at None, so the first call after it may still fill
    // it in.
    if (!GameManager::GameOver || cause == LossCause::None) {
        cause = why;
        struck = wall ? struckWallOf(*wall) : std::nullopt;
    }
    GameManager::GameOver = true;
}

LossCause lossCause() {
    return GameManager::GameOver ? cause : LossCause::None;
}

const std::optional<StruckWall>& struckWall() {
    return GameManager::GameOver ? struck : kNone;
}

void clearLossCause() {
    cause = LossCause::None;
    struck.reset();
}
