// Marks a part of a burst template that takes the colour of the ball it bursts from: its particles
// start between the ball's colour lifted `toWhite` of the way to white and lifted `toWhite2` of
// the way (the same when not set), and its sprite takes the first of those; alpha stays the
// template's. So one template serves every colour of ball, glowing or not, and every scheme.
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/core/component.h"

class TakesBallColour : public eng::Component {
public:
    float toWhite = 0;
    std::optional<float> toWhite2;

    // Colours every marked part of `burst` (the object and its descendants) by `ball`.
    static void paint(eng::GameObject& burst, eng::Color ball);

private:
    void apply(eng::Color ball);
};
