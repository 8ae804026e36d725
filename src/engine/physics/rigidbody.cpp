// Rigidbody: its readings of the Box2D body, and its joining and leaving the physics world.
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"

namespace eng {

Vec2 Rigidbody::velocity() const {
    if (!link_.body) return {};
    const b2Vec2 v = link_.body->GetLinearVelocity();
    return {v.x, v.y};
}

float Rigidbody::angularVelocity() const {
    return link_.body ? link_.body->GetAngularVelocity() * kRadToDeg : 0.0f;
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
