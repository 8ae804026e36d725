/*
 * Schedules a timed loss and a timed removal once in Start, and hides an object by polling the
 * shared flags each frame.
 */
#include "level/level_timers.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"

void GameOverAfterSec::Start() {
    startedAt_ = engine().time();
    // The routine is called GameOver, after the flag it sets.
    startRoutine(eng::Routine().wait(Seconds).then([] {
        // The flags are read when the wait ends, so a level already won or no longer playing is
        // left alone.
        if (!GameManager::GameWin && GameManager::GamePlaying) loseLevel(LossCause::TimeUp);
    }));
}

float GameOverAfterSec::secondsLeft() const {
    if (startedAt_ < 0) return Seconds;
    const double gone = engine().time() - startedAt_;
    return static_cast<float>(std::max(0.0, static_cast<double>(Seconds) - gone));
}

void DestroyAfter::Start() {
    engine().destroy(&gameObject(), saniye);
}

void isPlayingOrNot::Update() {
    // check limits only the win branch; a loss hides the object only once GamePlaying is false
    // too.
    if ((!GameManager::GamePlaying && GameManager::GameOver) || (GameManager::GameWin && !check)) {
        check = true;
        gameObject().setActive(false);
    }
}
