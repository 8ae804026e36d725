// Rigidbody: its readings of the Box2D body, and its joining and leaving the physics world.
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"

namespace eng {

Vec2 Rigidbody::velocity() const {
    auto* physics = engine().system<PhysicsSystem>();
    return physics ? physics->velocity(*this) : Vec2{};
}

float Rigidbody::angularVelocity() const {
    auto* physics = engine().system<PhysicsSystem>();
    return physics ? physics->angularVelocity(*this) : 0.0f;
}

void Rigidbody::OnEnable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->remove(*this);
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

}  // namespace eng
