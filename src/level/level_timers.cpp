#include "level/level_timers.h"

#include "engine/core/engine.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"

void GameOverAfterSec::Start() {
    // The routine is called GameOver, after the flag it sets.
    startRoutine(eng::Routine().wait(Seconds).then([] {
        if (!GameManager::GameWin && GameManager::GamePlaying) loseLevel(LossCause::TimeUp);
    }));
}

void DestroyAfter::Start() {
    engine().destroy(&gameObject(), saniye);
}

void isPlayingOrNot::Update() {
    if ((!GameManager::GamePlaying && GameManager::GameOver) || (GameManager::GameWin && !check)) {
        check = true;
        gameObject().setActive(false);
    }
}
