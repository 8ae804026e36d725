// Marks a part of an effect template that takes the colour of what spawned it (the ball a burst
// comes from, the launcher a cue rises from): its particles start between that colour lifted
// `toWhite` of the way to white and lifted `toWhite2` of the way (the same when not set), and its
// sprite takes the first of those; alpha stays the template's. So one template serves every
// colour of ball, glowing or not, and every scheme.
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/core/component.h"

class TakesSpawnerColour : public eng::Component {
public:
    float toWhite = 0;
    std::optional<float> toWhite2;

    // Colours every marked part of `effect` (the object and its descendants) by `spawner`.
    static void paint(eng::GameObject& effect, eng::Color spawner);

private:
    void apply(eng::Color spawner);
};
