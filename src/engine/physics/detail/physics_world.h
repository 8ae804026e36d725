// What the physics system keeps: the Box2D world, a record per physics component (addressed by
// the component's PhysicsId), the contact search, and the steps of one physics step. The public
// PhysicsSystem hands its calls on to this.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/detail/body.h"
#include "engine/physics/detail/collider_state.h"
#include "engine/physics/detail/members.h"
#include "engine/physics/detail/shape.h"
#include "engine/physics/detail/slots.h"
#include "engine/physics/detail/triggers.h"
#include "engine/physics/rigidbody.h"

namespace eng {

class Collider;
class GameObject;
class HingeJoint;

// A Rigidbody's record.
struct RigidbodyState {
    Rigidbody* component = nullptr;
    BodyState body;
    int ownedColliders = 0;                         // colliders whose owner it is
    RigidbodyType madeAs = RigidbodyType::Dynamic;  // the type its body last took
    size_t order = 0;                               // its entry among the bodies
};

// A HingeJoint's record.
struct HingeState {
    HingeJoint* component = nullptr;
    RigidbodyState* rigidbody = nullptr;  // its object's, once found
    bool warned = false;                  // told once that it has no Rigidbody
    b2RevoluteJoint* joint = nullptr;
    b2Body* jointBody = nullptr;  // the body the joint was made on
    Vec2 jointAnchor{};           // the anchor it was made with
    size_t order = 0;             // its entry among the hinges
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void step(float dt);
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    bool touching(const Collider& a, const Collider& b) const;
    bool stopAtContact(Collider& self);

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(HingeJoint& hinge);
    void remove(HingeJoint& hinge);

    Rigidbody* attachedRigidbody(const Collider& collider) const;
    const b2Body* box2dBody(const Rigidbody& body) const;

private:
    // Keeps Box2D from making contacts for triggers on its bodies: their contacts are found by
    // the sweeps.
    class SolidsOnly : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    };

    ColliderState* stateOf(const Collider& c) const;
    RigidbodyState* stateOf(const Rigidbody& rb) const;
    HingeState* stateOf(const HingeJoint& h) const;

    // --- the step, in order (sync_bodies.cpp, sync_colliders.cpp, physics_world.cpp) ---
    void syncBodies();
    void syncCollider(ColliderState& c);
    void syncJoints();
    void writeBack();
    void findMovers();
    void endStep();
    void deliver();

    // syncCollider's parts: where its object is now (and whose body it belongs to), which body
    // its shape goes on, and the shape built again when its description changed.
    bool readPlace(ColliderState& c);
    BodyState& bodyFor(ColliderState& c);
    void rebuildShape(ColliderState& c, BodyState& target, bool moved);
    void findOwner(ColliderState& c);
    // Gives the collider an owner (or none), keeping the owners' counts of their colliders.
    static void setOwner(ColliderState& c, RigidbodyState* owner);
    // The object's enabled Rigidbody in the world, if any.
    RigidbodyState* rigidbodyOn(const GameObject& object) const;

    // Makes the body, or moves it to its object's new pose.
    // `inBox2D` false: a still trigger's body, a pose kept by the record alone.
    void follow(BodyState& b, const Pose& pose, b2BodyType type, float gravityScale, bool inBox2D);
    // A teleported object's body stands where it landed for the whole step.
    static void placeIfJumped(BodyState& b, const GameObject& object);
    void destroyBody(BodyState& b);
    void dropShape(ColliderState& c);
    void destroyJoint(HingeState& h);
    void applyMotor(HingeState& h);

    void notify(Collider& self, Collider& other);
    bool wasStopped(const Collider& c) const;
    void sendTo(GameObject& object, Collider& other);

    static size_t& orderOf(ColliderState& c) { return c.order; }
    static size_t& orderOf(RigidbodyState& rb) { return rb.order; }
    static size_t& orderOf(HingeState& h) { return h.order; }

    b2World world_;
    b2Body* ground_;
    SolidsOnly solidsOnly_;
    mutable Slots<ColliderState> colliderSlots_;
    mutable Slots<RigidbodyState> bodySlots_;
    mutable Slots<HingeState> hingeSlots_;
    Members<ColliderState, &PhysicsWorld::orderOf> colliders_;
    Members<RigidbodyState, &PhysicsWorld::orderOf> bodies_;
    Members<HingeState, &PhysicsWorld::orderOf> hinges_;
    TriggerTracker triggers_;
    std::vector<Mover> movers_;
    std::vector<TriggerContact> contacts_;
    std::vector<std::pair<ComponentHandle, ComponentHandle>> batch_;  // contacts being handed out
    const TriggerContact* delivering_ = nullptr;  // the contact being handed out, if any
    std::vector<const Collider*> stopped_;        // movers stopped during this batch
    ShapeDesc scratch_;
    std::vector<ComponentHandle> receivers_;
    uint32_t nextShapeId_ = 1;
    bool ownersDirty_ = false;  // a Rigidbody joined or left: every collider looks again
};

}  // namespace eng
