// The player's wish for a calmer screen: the preference "ReducedMotion" (1: on; absent or 0: off).
// Every flash, pulse and burst that is there only for feel asks here, so a settings page has one
// key to write. Game rules and timing never depend on it: an effect hidden this way is still
// spawned (and traced) where it always was.
#pragma once

#include "engine/core/component.h"

namespace eng {
class Engine;
}

// Whether flashes, pulses and bursts are to stay still.
bool reducedMotion(const eng::Engine& engine);

// Hides its own object as it wakes while reduced motion is on: the flash or pulse of an effect
// template carries it, and the rest of the effect plays as before. With `calm` set it is the other
// way round: a still stand-in (a mark that only fades) shown in the pulse's place while reduced
// motion is on, so a cue that means something still says it.
class MotionEffect : public eng::Component {
public:
    bool calm = false;
    void Awake() override;
};
