// The physics world (Box2D) in the frame loop. At every fixed step, after the components'
// FixedUpdate: bodies, fixtures and hinges follow the scene (new or changed components, moved
// transforms, changed shapes); the world advances; dynamic bodies move their objects; then the
// trigger contacts that began in the step are handed out, earliest first, to every enabled
// component of both objects (and of each side's Rigidbody object, when that is another object).
// Hidden objects and disabled components take no part.
//
// The system keeps a record per physics component, which the component finds by its PhysicsId;
// what a collider's record holds, and the stages it passes through, is in
// detail/collider_state.h.
#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/core/system.h"

namespace eng {

class Engine;
class Collider;
class Rigidbody;
class HingeJoint;
class PhysicsWorld;

class PhysicsSystem : public System {
public:
    // Installed by the engine it serves (bodies reach it through their components).
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // One physics step of `dt` game seconds (see the top of this file).
    void fixedStep(float dt) override;

    // Units per second squared; (0, -9.81) unless changed.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    // Whether two colliders that can report a trigger contact touched at the end of the last step.
    bool touching(const Collider& a, const Collider& b) const;

    // Called from a trigger contact by a side that moved in this step: it stops where it met the
    // other (its object is put back there, and the next step does not sweep it again), and the
    // rest of its contacts of this step, which lie beyond, are dropped. A bullet that hits a wall
    // does not also hit what lies behind the wall, whether the wall stood still or turned.
    // Returns false outside a contact, for a collider that is not a side of the contact being
    // handed out, or for one that did not move.
    bool stopAtContact(Collider& self);

    // The physics components join and leave the world through these (their OnEnable, OnDisable
    // and OnDestroy); each is safe to call twice.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(HingeJoint& hinge);
    void remove(HingeJoint& hinge);

    // The Rigidbody whose body the collider is on; nullptr when it has a static body of its own.
    Rigidbody* attachedRigidbody(const Collider& collider) const;
    // The body's velocity in units per second; zero while it is not in the world.
    Vec2 velocity(const Rigidbody& body) const;
    // The body's turning speed in degrees per second, counter-clockwise; zero while it is not in
    // the world.
    float angularVelocity(const Rigidbody& body) const;

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace eng
