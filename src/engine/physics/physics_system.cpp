// The physics system's public face: each call handed on to the world it keeps
// (detail/physics_world.h).
#include "engine/physics/physics_system.h"

#include "engine/physics/detail/physics_world.h"

namespace eng {

// The world is made here and held until the system goes, so every call below can use world_
// without a null check.
PhysicsSystem::PhysicsSystem(Engine&) : world_(std::make_unique<PhysicsWorld>()) {}

// Defined in this file because the header only declares PhysicsWorld, and deleting it through the
// unique_ptr needs the complete type.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::fixedStep(float dt) {
    world_->step(dt);
}

Vec2 PhysicsSystem::gravity() const {
    return world_->gravity();
}

void PhysicsSystem::setGravity(Vec2 gravity) {
    world_->setGravity(gravity);
}

bool PhysicsSystem::touching(const Collider& a, const Collider& b) const {
    return world_->touching(a, b);
}

bool PhysicsSystem::stopAtContact(Collider& self) {
    return world_->stopAtContact(self);
}

void PhysicsSystem::add(Collider& collider) {
    world_->add(collider);
}

void PhysicsSystem::remove(Collider& collider) {
    world_->remove(collider);
}

void PhysicsSystem::add(Rigidbody& body) {
    world_->add(body);
}

void PhysicsSystem::remove(Rigidbody& body) {
    world_->remove(body);
}

void PhysicsSystem::add(HingeJoint& hinge) {
    world_->add(hinge);
}

void PhysicsSystem::remove(HingeJoint& hinge) {
    world_->remove(hinge);
}

Rigidbody* PhysicsSystem::attachedRigidbody(const Collider& collider) const {
    return world_->attachedRigidbody(collider);
}

Vec2 PhysicsSystem::velocity(const Rigidbody& body) const {
    // Null when the component has no record, and also when it has joined but no step has yet made
    // its Box2D body; both read as zero velocity.
    const b2Body* b = world_->box2dBody(body);
    if (!b) return {};
    const b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

float PhysicsSystem::angularVelocity(const Rigidbody& body) const {
    const b2Body* b = world_->box2dBody(body);
    // Box2D turns in radians per second, counter-clockwise positive: a reading of pi comes out as
    // 180. Without a body the answer is 0.
    return b ? b->GetAngularVelocity() * kRadToDeg : 0.0f;
}

}  // namespace eng
