// What a losing bullet struck, as it stood at that moment: the drawn segment of a line whose wall
// it touched, or the picture of a wall ball. Taken when the loss is declared, because the line
// goes in that frame and the ball glides away, and the player is to see why the level was lost.
#pragma once

#include <optional>

#include "engine/base/math.h"

namespace eng {
class GameObject;
}

struct StruckWall {
    bool line = true;    // a line's wall; false: a wall ball
    eng::Vec3 from, to;  // a line: its drawn ends, in the world
    float width = 0;     // a line: its drawn width, world units
    eng::Vec3 centre;    // a wall ball: its centre in the world
    float radius = 0;    // a wall ball: half its drawn size, world units
};

// The wall that `hit` (a line's "Collider" or a wall ball) shows; nothing when it draws neither.
std::optional<StruckWall> struckWallOf(const eng::GameObject& hit);
