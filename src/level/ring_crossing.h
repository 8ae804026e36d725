// Where a bullet crossed the outer ring: the point of the ring's circle on the bullet's path
// nearest to the bullet (it is reported a step's flight past the ring at most).
#pragma once

#include "engine/base/math.h"

namespace eng {
class GameObject;
}

// The crossing of the line through `at` along `direction` (a unit vector) with the circle of
// `ring`: centred on its object, through the first point of its edge collider (or through `at`
// when it has none). The point on the circle nearest `at` when the line misses it.
eng::Vec2 ringCrossing(const eng::GameObject& ring, eng::Vec3 at, eng::Vec2 direction);
