#include "level/loss_cause.h"

#include "level/game_manager.h"

namespace {
LossCause cause = LossCause::None;
}  // namespace

void loseLevel(LossCause why) {
    if (!GameManager::GameOver || cause == LossCause::None) cause = why;
    GameManager::GameOver = true;
}

LossCause lossCause() {
    return GameManager::GameOver ? cause : LossCause::None;
}

void clearLossCause() {
    cause = LossCause::None;
}
