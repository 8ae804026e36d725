// A streak behind a moving object: the places its object passed in the last `time` seconds of
// game time, handed as points to the LineRenderer on the same object, oldest first (the line's
// start colour and width), the object itself last. It starts where the object is woken (a
// bullet's muzzle), stands still while the game is paused, and shrinks away once the object stops.
// With `linger`, a streak whose parent is removed stays behind on its own and fades out: a shot
// that ends in the frame it was fired is still seen.
#pragma once

#include <deque>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class TrailRenderer : public Component {
public:
    float time = 0.12f;               // game seconds a place stays in the streak
    float minVertexDistance = 0.05f;  // world units between two places kept
    bool linger = true;

    void Awake() override;
    void Update() override;

private:
    struct Place {
        Vec3 at;
        double when;
    };
    void record();
    void draw();
    void stayBehindALeavingParent();
    std::deque<Place> places_;
};

}  // namespace eng
