// Small components level designers attach: a time limit that loses the level, a timed remover,
// and a hider that takes its object away when the level ends.
#pragma once

#include "engine/core/component.h"

// Loses the level after `Seconds` of game time, if it is being played and not won by then.
class GameOverAfterSec : public eng::Component {
public:
    float Seconds = 0;
    void Start() override;
    // Game seconds left until the limit (0 once it has passed); all of them before the start.
    float secondsLeft() const;

private:
    double startedAt_ = -1;  // game time of the start step
};

// Removes its own object `saniye` seconds of game time after it starts.
class DestroyAfter : public eng::Component {
public:
    float saniye = 0;
    void Start() override;
};

// Hides its own object once the level is lost or won.
class isPlayingOrNot : public eng::Component {
public:
    bool check = false;
    void Start() override {}
    void Update() override;
};
