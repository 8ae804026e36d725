// Reading a pose off an object's world map.
#include "engine/physics_body.h"

#include <cmath>

namespace eng {

Pose Pose::of(const Affine2& world) {
    Pose pose;
    pose.p.Set(world.tx, world.ty);
    // The direction of the object's x axis is its rotation (a mirrored x shows in the shapes).
    const float length = std::sqrt(world.a * world.a + world.b * world.b);
    if (length > 0) {
        pose.q.c = world.a / length;
        pose.q.s = world.b / length;
    } else {
        pose.q.SetIdentity();
    }
    return pose;
}

}  // namespace eng
