// The physics world's life: the Box2D world, the components joining and leaving it, the order of
// a step, and handing out the trigger contacts to the components.
#include "engine/physics/detail/physics_world.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

}  // namespace

bool PhysicsWorld::SolidsOnly::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
}

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, -9.81f)) {
    world_.SetAllowSleeping(false);  // scripts move bodies without waking them
    world_.SetContactFilter(&solidsOnly_);
    b2BodyDef ground;
    ground_ = world_.CreateBody(&ground);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world must not look for their records in another.
    for (ColliderState* c : colliders_.all()) c->collider->id_ = {};
    for (RigidbodyState* rb : bodies_.all()) rb->component->id_ = {};
    for (HingeState* h : hinges_.all()) h->component->id_ = {};
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    world_.SetGravity(b2Vec2(gravity.x, gravity.y));
}

ColliderState* PhysicsWorld::stateOf(const Collider& c) const {
    return colliderSlots_.find(c.id_);
}

RigidbodyState* PhysicsWorld::stateOf(const Rigidbody& rb) const {
    return bodySlots_.find(rb.id_);
}

HingeState* PhysicsWorld::stateOf(const HingeJoint& h) const {
    return hingeSlots_.find(h.id_);
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    const ColliderState* sa = stateOf(a);
    const ColliderState* sb = stateOf(b);
    return sa && sb && triggers_.touching(sa->searched, sb->searched);
}

Rigidbody* PhysicsWorld::attachedRigidbody(const Collider& collider) const {
    const ColliderState* c = stateOf(collider);
    return c && c->owner && c->body == &c->owner->body ? c->owner->component : nullptr;
}

const b2Body* PhysicsWorld::box2dBody(const Rigidbody& body) const {
    const RigidbodyState* rb = stateOf(body);
    return rb ? rb->body.body : nullptr;
}

// --- joining and leaving ------------------------------------------------------------------------

void PhysicsWorld::add(Collider& collider) {
    if (stateOf(collider)) return;
    collider.id_ = colliderSlots_.make();
    ColliderState& c = *stateOf(collider);
    c.stage = ColliderStage::Joined;
    c.collider = &collider;
    c.searched.collider = &collider;
    c.searched.id = nextShapeId_++;
    c.own.spawn = Pose::of(collider.gameObject().localToWorld());
    c.own.stage = BodyStage::Spawned;
    c.own.jumpsSeen = collider.gameObject().jumps();
    colliders_.add(c);
}

void PhysicsWorld::remove(Collider& collider) {
    ColliderState* c = stateOf(collider);
    if (!c) return;
    dropShape(*c);
    triggers_.forget(c->searched);  // back in the world, it reports what it overlaps again
    destroyBody(c->own);
    setOwner(*c, nullptr);
    colliders_.remove(*c);
    colliderSlots_.free(collider.id_);
    collider.id_ = {};
}

void PhysicsWorld::add(Rigidbody& body) {
    if (stateOf(body)) return;
    body.id_ = bodySlots_.make();
    RigidbodyState& rb = *stateOf(body);
    rb.component = &body;
    rb.body.object = &body.gameObject();
    rb.body.spawn = Pose::of(body.gameObject().localToWorld());
    rb.body.stage = BodyStage::Spawned;
    rb.body.jumpsSeen = body.gameObject().jumps();
    bodies_.add(rb);
    ownersDirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& body) {
    RigidbodyState* rb = stateOf(body);
    if (!rb) return;
    // Joints and fixtures go before the body: Box2D would free them with it behind our back.
    for (HingeState* h : hinges_.all()) {
        if (h->rigidbody != rb) continue;
        destroyJoint(*h);
        h->rigidbody = nullptr;
    }
    // Most bodies leave after their colliders (a bullet's), so there is rarely any to look for.
    if (rb->ownedColliders > 0) {
        for (ColliderState* c : colliders_.all()) {
            if (c->owner != rb) continue;
            dropShape(*c);
            setOwner(*c, nullptr);
            c->stage = ColliderStage::Orphaned;
        }
    }
    destroyBody(rb->body);
    bodies_.remove(*rb);
    bodySlots_.free(body.id_);
    body.id_ = {};
    ownersDirty_ = true;
}

void PhysicsWorld::add(HingeJoint& hinge) {
    if (stateOf(hinge)) return;
    hinge.id_ = hingeSlots_.make();
    HingeState& h = *stateOf(hinge);
    h.component = &hinge;
    hinges_.add(h);
}

void PhysicsWorld::remove(HingeJoint& hinge) {
    HingeState* h = stateOf(hinge);
    if (!h) return;
    destroyJoint(*h);
    hinges_.remove(*h);
    hingeSlots_.free(hinge.id_);
    hinge.id_ = {};
}

void PhysicsWorld::setOwner(ColliderState& c, RigidbodyState* owner) {
    if (c.owner) --c.owner->ownedColliders;
    c.owner = owner;
    if (owner) ++owner->ownedColliders;
}

void PhysicsWorld::destroyBody(BodyState& b) {
    const bool made = b.made();
    b.stage = BodyStage::None;
    if (!made) return;
    if (b.body) world_.DestroyBody(b.body);
    b.body = nullptr;
}

void PhysicsWorld::dropShape(ColliderState& c) {
    triggers_.unplace(c.searched);
    if (c.fixture) {
        b2Body* body = c.fixture->GetBody();
        body->DestroyFixture(c.fixture);
        if (body->GetType() == b2_dynamicBody) ensureInertia(*body);
    }
    c.fixture = nullptr;
    c.ownShape.reset();
    c.searched.geometry = nullptr;
    c.searched.body = nullptr;
    c.body = nullptr;
}

void PhysicsWorld::destroyJoint(HingeState& h) {
    if (h.joint) world_.DestroyJoint(h.joint);
    h.joint = nullptr;
    h.jointBody = nullptr;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    syncBodies();
    for (ColliderState* c : colliders_.all()) syncCollider(*c);
    syncJoints();
    ownersDirty_ = false;
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    writeBack();
    findMovers();
    triggers_.detect(movers_, contacts_);
    endStep();
    deliver();
}

void PhysicsWorld::endStep() {
    auto settle = [](BodyState& b) {
        if (!b.made()) return;
        b.prevXf = b.transform();
        b.prevAngle = b.angle();
        b.stage = BodyStage::Settled;
    };
    for (RigidbodyState* rb : bodies_.all()) settle(rb->body);
    for (ColliderState* c : colliders_.all()) {
        settle(c->own);
        if (c->stage == ColliderStage::Renewed) c->stage = ColliderStage::Standing;
    }
}

// --- handing out the contacts -----------------------------------------------------------------

void PhysicsWorld::deliver() {
    // Handlers run game code: hold the colliders by handle from here on.
    batch_.clear();
    stopped_.clear();
    for (const TriggerContact& contact : contacts_)
        batch_.push_back({contact.mover, contact.other});
    for (size_t i = 0; i < batch_.size(); ++i) {
        auto* mover = static_cast<Collider*>(batch_[i].first.get());
        auto* other = static_cast<Collider*>(batch_[i].second.get());
        // An earlier contact of this batch may have switched either side off, or stopped the mover.
        if (!mover || !other || !mover->isActiveAndEnabled() || !other->isActiveAndEnabled())
            continue;
        // A collider stopped earlier in the batch never reached what it met later on its way.
        if (wasStopped(*mover) || wasStopped(*other)) continue;
        delivering_ = &contacts_[i];
        notify(*mover, *other);
        notify(*other, *mover);
        delivering_ = nullptr;
    }
}

bool PhysicsWorld::wasStopped(const Collider& c) const {
    return std::find(stopped_.begin(), stopped_.end(), &c) != stopped_.end();
}

bool PhysicsWorld::stopAtContact(Collider& self) {
    ColliderState* c = stateOf(self);
    if (!delivering_ || !c || !c->body || !c->body->made()) return false;
    // Either side of the contact may be the one stopping: a bullet meets the walls of a turning
    // area as they move too.
    const bool selfIsMover = delivering_->mover == &self;
    if (!selfIsMover && delivering_->other != &self) return false;
    const Mover* moved = nullptr;
    for (const Mover& m : movers_)
        if (m.shape == &c->searched) moved = &m;
    if (!moved) return false;  // it stood still in this step: it is where it met the other
    BodyState& b = *c->body;
    const float t = delivering_->t;
    const Motion& motion = moved->motion;
    const b2Vec2 at = motion.from.p + t * (motion.to.p - motion.from.p);
    const float angle = motion.fromAngle + t * (motion.toAngle - motion.fromAngle);
    b.setTransform(at, angle);
    b.prevXf = b.transform();
    b.prevAngle = angle;
    if (b.object) {
        const Vec3 p = b.object->position();
        b.object->setPosition({at.x, at.y, p.z});
        b.object->setRotation(angle * kRadToDeg);
        b.seen = Pose::of(b.object->localToWorld());
    }
    // What it touched further on it no longer reaches; it touches the one it stopped at.
    const Collider& met = selfIsMover ? *delivering_->other : *delivering_->mover;
    if (const ColliderState* m = stateOf(met)) {
        triggers_.stopAt(c->searched, t, m->searched);
    } else {
        triggers_.forget(c->searched);
    }
    stopped_.push_back(&self);
    return true;
}

void PhysicsWorld::notify(Collider& self, Collider& other) {
    GameObject& object = self.gameObject();
    sendTo(object, other);
    Rigidbody* rb = attachedRigidbody(self);
    if (rb && &rb->gameObject() != &object) sendTo(rb->gameObject(), other);
}

void PhysicsWorld::sendTo(GameObject& object, Collider& other) {
    // Handlers may add components: the ones present now get the call.
    receivers_.clear();
    for (auto& c : object.components()) receivers_.push_back(c.get());
    for (const ComponentHandle& h : receivers_) {
        Component* c = h.get();
        if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
    }
}

}  // namespace eng
