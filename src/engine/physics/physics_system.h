// The physics world (Box2D) in the frame loop. At every fixed step, after the components'
// FixedUpdate: bodies, fixtures and hinges follow the scene (new or changed components, moved
// transforms, changed shapes); the world advances; dynamic bodies move their objects; then the
// trigger contacts that began in the step are handed out, earliest first, to every enabled
// component of both objects (and of each side's Rigidbody object, when that is another object).
// Hidden objects and disabled components take no part.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/physics/body.h"
#include "engine/physics/members.h"
#include "engine/physics/shape.h"
#include "engine/physics/triggers.h"

namespace eng {

class Engine;
class GameObject;
class Collider;
class Rigidbody;
class HingeJoint;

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

private:
    // Keeps Box2D from making contacts for triggers on its bodies: their contacts are found by
    // the sweeps.
    class SolidsOnly : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };

    void syncBodies();
    void syncCollider(Collider& collider);
    void syncJoints();
    void writeBack();
    void findMovers();
    void endStep();
    void deliver();
    void notify(Collider& self, Collider& other);
    bool wasStopped(const Collider& c) const;
    void sendTo(GameObject& object, Collider& other);

    // Makes the body, or moves it to its object's new pose.
    // `inBox2D` false: a still trigger's body, a pose kept by the link alone.
    void follow(BodyLink& link, const Pose& pose, b2BodyType type, float gravityScale,
                bool inBox2D);
    // A teleported object's body stands where it landed for the whole step.
    static void placeIfJumped(BodyLink& link, const GameObject& object);
    void destroyBody(BodyLink& link);
    void dropShape(Collider& collider);
    void destroyJoint(HingeJoint& hinge);
    void findOwner(Collider& collider);
    // The object's enabled Rigidbody in the world, if any.
    static Rigidbody* rigidbodyOn(const GameObject& object);
    void applyMotor(HingeJoint& hinge);

    b2World world_;
    b2Body* ground_;
    SolidsOnly solidsOnly_;
    static size_t& slotOf(Collider& c);
    static size_t& slotOf(Rigidbody& rb);
    static size_t& slotOf(HingeJoint& h);
    // Gives the collider an owner (or none), keeping the owners' counts of their colliders.
    static void setOwner(ColliderLink& link, Rigidbody* owner);

    Members<Collider, &PhysicsSystem::slotOf> colliders_;
    Members<Rigidbody, &PhysicsSystem::slotOf> bodies_;
    Members<HingeJoint, &PhysicsSystem::slotOf> hinges_;
    TriggerTracker triggers_;
    std::vector<Mover> movers_;
    std::vector<TriggerContact> contacts_;
    std::vector<std::pair<ComponentHandle, ComponentHandle>> batch_;  // contacts being handed out
    const TriggerContact* delivering_ = nullptr;  // the contact being handed out, if any
    std::vector<const Collider*> stopped_;        // movers stopped during this batch
    ShapeDesc scratch_;
    std::vector<ComponentHandle> receivers_;
    uint32_t nextId_ = 1;
    bool ownersDirty_ = false;  // a Rigidbody joined or left: every collider looks again
};

}  // namespace eng
