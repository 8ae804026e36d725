// The aim: a faint dotted line along the launcher's barrel, from its muzzle out to the nearest
// ring of balls still standing, in the launcher's colour. It fades in the moment taps start to
// count, so it is also the launcher's "ready" sign, and goes with the launcher at the end. The
// player can switch it off: the preference "AimLineOff" reading 1, looked at as the level starts,
// keeps it hidden. It sits on a child of the launcher and turns with it; it changes no physics.
// A scene without balls (a test fixture) shows none.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class LineRenderer;
}

class AimLine : public eng::Component {
public:
    float muzzle = 1.2f;  // where the line starts along the barrel, launcher units

    void Start() override;
    void Update() override;

private:
    // How far out the nearest ball still standing begins, less a gap; nothing without balls.
    std::optional<float> reach() const;

    eng::Ref<eng::LineRenderer> line_;
    eng::Color colour_;
    bool shown_ = false;
    float fade_ = 0;
};
