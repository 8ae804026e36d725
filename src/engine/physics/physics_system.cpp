// The physics system's life: the world, the components joining and leaving it, the order of a
// step, and handing out the trigger contacts to the components.
#include "engine/physics/physics_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;

}  // namespace

bool PhysicsSystem::SolidsOnly::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
}

PhysicsSystem::PhysicsSystem(Engine&) : world_(b2Vec2(0, -9.81f)) {
    world_.SetAllowSleeping(false);  // scripts move bodies without waking them
    world_.SetContactFilter(&solidsOnly_);
    b2BodyDef ground;
    ground_ = world_.CreateBody(&ground);
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the world must not reach into it.
    for (Collider* c : colliders_.all()) c->link_ = ColliderLink{};
    for (Rigidbody* rb : bodies_.all()) {
        rb->link_.body = nullptr;
        rb->link_.made = false;
        rb->registered_ = false;
        rb->ownedColliders_ = 0;
    }
    for (HingeJoint* h : hinges_.all()) {
        h->joint_ = nullptr;
        h->registered_ = false;
    }
}

Vec2 PhysicsSystem::gravity() const {
    const b2Vec2 g = world_.GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::setGravity(Vec2 gravity) {
    world_.SetGravity(b2Vec2(gravity.x, gravity.y));
}

bool PhysicsSystem::touching(const Collider& a, const Collider& b) const {
    return a.link_.registered && b.link_.registered && triggers_.touching(a.link_.tag, b.link_.tag);
}

// --- joining and leaving ------------------------------------------------------------------------

void PhysicsSystem::add(Collider& collider) {
    ColliderLink& l = collider.link_;
    if (l.registered) return;
    l.registered = true;
    l.needsOwner = true;
    l.tag.collider = &collider;
    l.tag.id = nextId_++;
    l.own.spawn = Pose::of(collider.gameObject().localToWorld());
    l.own.hasSpawn = true;
    l.own.jumpsSeen = collider.gameObject().jumps();
    colliders_.add(collider);
}

void PhysicsSystem::remove(Collider& collider) {
    ColliderLink& l = collider.link_;
    if (!l.registered) return;
    dropShape(collider);
    triggers_.forget(l.tag);  // back in the world, it reports what it overlaps again
    destroyBody(l.own);
    l.registered = false;
    setOwner(l, nullptr);
    l.ancestors.clear();
    l.worldKnown = false;
    colliders_.remove(collider);
}

void PhysicsSystem::add(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    body.link_.object = &body.gameObject();
    body.link_.spawn = Pose::of(body.gameObject().localToWorld());
    body.link_.hasSpawn = true;
    body.link_.jumpsSeen = body.gameObject().jumps();
    bodies_.add(body);
    ownersDirty_ = true;
}

void PhysicsSystem::remove(Rigidbody& body) {
    if (!body.registered_) return;
    // Joints and fixtures go before the body: Box2D would free them with it behind our back.
    for (HingeJoint* h : hinges_.all()) {
        if (h->rigidbody_ != &body) continue;
        destroyJoint(*h);
        h->rigidbody_ = nullptr;
    }
    // Most bodies leave after their colliders (a bullet's), so there is rarely any to look for.
    if (body.ownedColliders_ > 0) {
        for (Collider* c : colliders_.all()) {
            if (c->link_.owner != &body) continue;
            dropShape(*c);
            setOwner(c->link_, nullptr);
            c->link_.needsOwner = true;
        }
    }
    destroyBody(body.link_);
    body.registered_ = false;
    bodies_.remove(body);
    ownersDirty_ = true;
}

void PhysicsSystem::add(HingeJoint& hinge) {
    if (hinge.registered_) return;
    hinge.registered_ = true;
    hinge.rigidbody_ = nullptr;
    hinges_.add(hinge);
}

void PhysicsSystem::remove(HingeJoint& hinge) {
    if (!hinge.registered_) return;
    destroyJoint(hinge);
    hinge.registered_ = false;
    hinge.rigidbody_ = nullptr;
    hinges_.remove(hinge);
}

size_t& PhysicsSystem::slotOf(Collider& c) {
    return c.link_.slot;
}
size_t& PhysicsSystem::slotOf(Rigidbody& rb) {
    return rb.slot_;
}
size_t& PhysicsSystem::slotOf(HingeJoint& h) {
    return h.slot_;
}

void PhysicsSystem::setOwner(ColliderLink& link, Rigidbody* owner) {
    if (link.owner) --link.owner->ownedColliders_;
    link.owner = owner;
    if (owner) ++owner->ownedColliders_;
}

void PhysicsSystem::destroyBody(BodyLink& link) {
    link.hasSpawn = false;
    if (!link.made) return;
    if (link.body) world_.DestroyBody(link.body);
    link.body = nullptr;
    link.made = false;
    link.fresh = true;
}

void PhysicsSystem::dropShape(Collider& collider) {
    ColliderLink& l = collider.link_;
    triggers_.unplace(l.tag);
    if (l.fixture) {
        b2Body* body = l.fixture->GetBody();
        body->DestroyFixture(l.fixture);
        if (body->GetType() == b2_dynamicBody) ensureInertia(*body);
    }
    l.fixture = nullptr;
    l.ownShape.reset();
    l.tag.shape = nullptr;
    l.tag.body = nullptr;
    l.body = nullptr;
}

void PhysicsSystem::destroyJoint(HingeJoint& hinge) {
    if (hinge.joint_) world_.DestroyJoint(hinge.joint_);
    hinge.joint_ = nullptr;
    hinge.jointBody_ = nullptr;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    syncBodies();
    for (Collider* c : colliders_.all()) syncCollider(*c);
    syncJoints();
    ownersDirty_ = false;
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    writeBack();
    findMovers();
    triggers_.detect(movers_, contacts_);
    endStep();
    deliver();
}

void PhysicsSystem::endStep() {
    auto settle = [](BodyLink& b) {
        if (!b.made) return;
        b.prevXf = b.transform();
        b.prevAngle = b.angle();
        b.fresh = false;
        b.jumped = false;
    };
    for (Rigidbody* rb : bodies_.all()) settle(rb->link_);
    for (Collider* c : colliders_.all()) {
        settle(c->link_.own);
        c->link_.changed = false;
    }
}

// --- handing out the contacts -----------------------------------------------------------------

void PhysicsSystem::deliver() {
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

bool PhysicsSystem::wasStopped(const Collider& c) const {
    return std::find(stopped_.begin(), stopped_.end(), &c) != stopped_.end();
}

bool PhysicsSystem::stopAtContact(Collider& self) {
    if (!delivering_ || !self.link_.body || !self.link_.body->made) return false;
    // Either side of the contact may be the one stopping: a bullet meets the walls of a turning
    // area as they move too.
    const bool selfIsMover = delivering_->mover == &self;
    if (!selfIsMover && delivering_->other != &self) return false;
    const Mover* moved = nullptr;
    for (const Mover& m : movers_)
        if (m.tag == &self.link_.tag) moved = &m;
    if (!moved) return false;  // it stood still in this step: it is where it met the other
    BodyLink& b = *self.link_.body;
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
    triggers_.forget(self.link_.tag);
    triggers_.markTouching(self.link_.tag, met.link_.tag);
    stopped_.push_back(&self);
    return true;
}

void PhysicsSystem::notify(Collider& self, Collider& other) {
    GameObject& object = self.gameObject();
    sendTo(object, other);
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && &rb->gameObject() != &object) sendTo(rb->gameObject(), other);
}

void PhysicsSystem::sendTo(GameObject& object, Collider& other) {
    // Handlers may add components: the ones present now get the call.
    receivers_.clear();
    for (auto& c : object.components()) receivers_.push_back(c.get());
    for (const ComponentHandle& h : receivers_) {
        Component* c = h.get();
        if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
    }
}

}  // namespace eng
