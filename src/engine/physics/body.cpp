// Reading a pose off an object's world map, and the mass a bare dynamic body needs.
#include "engine/physics/detail/body.h"

#include <cmath>

#include "engine/physics/detail/shape.h"

namespace eng {
namespace {

// A dynamic body needs some inertia to turn: one with no shapes turns like a unit disc.
constexpr float kBareInertiaPerMass = 0.5f;

}  // namespace

bool Pose::usable() const {
    return std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest && std::isfinite(q.c) &&
           std::isfinite(q.s);
}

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

void BodyState::setTransform(b2Vec2 position, float newAngle) {
    if (body) {
        body->SetTransform(position, newAngle);
        return;
    }
    xf.p = position;
    xf.q.Set(newAngle);
    angleKept = newAngle;
}

bool BodyState::movedThisStep() const {
    const b2Vec2 p = transform().p;
    return angle() != prevAngle || p.x != prevXf.p.x || p.y != prevXf.p.y;
}

void ensureInertia(b2Body& body) {
    const b2Vec2 centre = body.GetLocalCenter();
    const float mass = body.GetMass();
    if (body.GetInertia() - mass * b2Dot(centre, centre) > b2_epsilon) return;
    b2MassData data;
    data.mass = mass > 0 ? mass : 1.0f;
    data.center = centre;
    data.I = data.mass * (kBareInertiaPerMass + b2Dot(centre, centre));
    body.SetMassData(&data);
}

}  // namespace eng
