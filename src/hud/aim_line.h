// The aim: a faint dotted line along the launcher's barrel, from its muzzle out to the nearest
// ring of balls still standing, in the launcher's colour. It fades in the moment taps start to
// count, so it is also the launcher's "ready" sign, and goes with the launcher at the end. The
// player can switch it off: the preference "AimLineOff" reading 1, looked at as the level starts,
// keeps it hidden. It sits on a child of the launcher and turns with it; it changes no physics.
// A scene without balls (a test fixture) shows none.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class LineRenderer;
class SpriteRenderer;
class CircleCollider;
}  // namespace eng

class AimLine : public eng::Component {
public:
    float muzzle = 1.2f;  // where the line starts along the barrel, launcher units

    // A ball it may aim at.
    struct Ball {
        eng::ObjectRef object;
        eng::Ref<eng::SpriteRenderer> sprite;
        eng::Ref<eng::CircleCollider> collider;
    };

    void Start() override;
    void Update() override;

private:
    // How far out the nearest ball still standing begins, less a gap; nothing without balls.
    std::optional<float> reach() const;

    eng::Ref<eng::LineRenderer> line_;
    // The level's areas, kept while they show, and the balls under them.
    mutable eng::ObjectRef areas_;
    mutable std::vector<Ball> balls_;
    eng::Color colour_;
    bool shown_ = false;
    float fade_ = 0;
};
