// The physics step: the scene into the world, the world forward, the world back into the scene,
// then the trigger contacts out to the components.
#include "engine/physics_system.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/physics_collider.h"
#include "engine/physics_hinge_joint.h"
#include "engine/physics_rigidbody.h"

namespace eng {
namespace {

// Runs one fixed step over the registered components and keeps their Box2D bodies, fixtures and
// joints in line with the scene. Joining only registers a component; its Box2D objects are made by
// the sync phase of the next step, bodies first, then fixtures, then joints. Each BodyLink carries
// two poses through the step: `seen`, the scene pose last taken in, which tells a script's move
// from the simulation's, and `prevXf` with `prevAngle`, where the last step ended, from which the
// trigger sweep starts. Contacts are handed out once all of this has settled.
constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
// A dynamic body needs some inertia to turn: one with no shapes turns like a unit disc.
constexpr float kBareInertiaPerMass = 0.5f;

b2BodyType box2dType(const Rigidbody& rb) {
    switch (rb.bodyType) {
        case RigidbodyType::Static:
            return b2_staticBody;
        case RigidbodyType::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType::Dynamic:
            break;
    }
    // A frozen dynamic body stands still where its transform puts it; Box2D's kinematic body
    // at rest is exactly that, and joints and gravity leave it alone.
    return rb.constraints == RigidbodyConstraints::FreezeAll ? b2_kinematicBody : b2_dynamicBody;
}

// Maps the object's local space into the frame of a body at `pose`.
Affine2 relativeTo(const Pose& pose, const Affine2& world) {
    // Applies the inverse of the pose to the map's axes and origin. With a body at (2, 0) turned
    // by 90 degrees (c = 0, s = 1) and an object at (2, 3), dx is 0 and dy is 3, which gives the
    // origin (3, 0). A pose has no scale, so scale and mirroring stay in the result and end up in
    // the shape.
    const float c = pose.q.c, s = pose.q.s;
    const float dx = world.tx - pose.p.x, dy = world.ty - pose.p.y;
    return {c * world.a + s * world.b,  -s * world.a + c * world.b, c * world.c + s * world.d,
            -s * world.c + c * world.d, c * dx + s * dy,             -s * dx + c * dy};
}

// The turn from `angle` to the pose's rotation, the short way round.
float shortTurn(float angle, const Pose& pose) {
    // Body angles may run past a full turn while GetAngle of the pose stays within half a turn
    // either way. From 350 degrees to a pose at 10 the plain difference is -340, and the remainder
    // makes it +20.
    return std::remainder(pose.q.GetAngle() - angle, 2.0f * b2_pi);
}

bool sameAncestors(const std::vector<const GameObject*>& known, const GameObject& object) {
    size_t i = 0;
    for (const GameObject* p = object.parent(); p; p = p->parent(), ++i)
        if (i >= known.size() || known[i] != p) return false;
    // The loop alone would accept a chain that grew shorter: known {A, B} against an object now
    // under A only leaves i at 1, not 2.
    return i == known.size();
}

Placement placementOf(const GameObject& o) {
    return {o.localPosition(), o.localRotation(), o.localScale()};
}

// Reads the collider object's world map again only when it or an ancestor was moved: most
// colliders stand still, and composing the map costs a sine and cosine per level.
void refreshWorld(ColliderLink& l, const GameObject& object) {
    // Entry 0 is the object, the rest its ancestors in order. findOwner empties the list, so the
    // sizes differ after a change of parents and the map is read again.
    bool same = l.placements.size() == l.ancestors.size() + 1;
    for (size_t i = 0; same && i < l.placements.size(); ++i)
        same = l.placements[i] == placementOf(i == 0 ? object : *l.ancestors[i - 1]);
    if (same) return;
    l.placements.clear();
    l.placements.push_back(placementOf(object));
    for (const GameObject* a : l.ancestors) l.placements.push_back(placementOf(*a));
    l.world = object.localToWorld();
    l.pose = Pose::of(l.world);
}

void ensureInertia(b2Body& body) {
    const b2Vec2 centre = body.GetLocalCenter();
    const float mass = body.GetMass();
    // GetInertia is taken about the body's origin; subtracting the mass times the squared distance
    // of the centre leaves the inertia about the centre. A mass of 2 centred at (1, 0) is given I
    // = 2 * (0.5 + 1) = 3 below, and the next call finds 3 - 2 = 1 here and leaves it alone.
    // Callers pass dynamic bodies only, as SetMassData ignores the others.
    if (body.GetInertia() - mass * b2Dot(centre, centre) > b2_epsilon) return;
    b2MassData data;
    data.mass = mass > 0 ? mass : 1.0f;
    data.center = centre;
    data.I = data.mass * (kBareInertiaPerMass + b2Dot(centre, centre));
    body.SetMassData(&data);
}

template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

bool PhysicsSystem::SolidsOnly::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Box2D makes no contact at all for a pair with a sensor, since trigger contacts come from the
    // tracker's own sweep. Pairs of solids still go through the usual category and group
    // filtering.
    return !a->IsSensor() && !b->IsSensor() && b2ContactFilter::ShouldCollide(a, b);
}

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine), world_(b2Vec2(0, -9.81f)) {
    world_.SetAllowSleeping(false);  // scripts move bodies without waking them
    world_.SetContactFilter(&solidsOnly_);
    // The default definition is a static body at the origin. It gets no shape here and serves as
    // the fixed side of the hinges.
    b2BodyDef ground;
    ground_ = world_.CreateBody(&ground);
}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the world must not reach into it.
    for (Collider* c : colliders_) c->link_ = ColliderLink{};
    // The bodies themselves go with world_. With registered_ cleared, a later remove() returns at
    // once and touches no freed body.
    for (Rigidbody* rb : bodies_) {
        rb->link_.body = nullptr;
        rb->registered_ = false;
    }
    for (HingeJoint* h : hinges_) {
        h->joint_ = nullptr;
        h->registered_ = false;
    }
}

Vec2 PhysicsSystem::gravity() const {
    const b2Vec2 g = world_.GetGravity();
    return {g.x, g.y};
}

void PhysicsSystem::setGravity(Vec2 gravity) { world_.SetGravity(b2Vec2(gravity.x, gravity.y)); }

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
    // A new id at each joining keeps a collider that comes back from matching pair keys of its
    // earlier stay.
    l.tag.id = nextId_++;
    l.own.spawn = Pose::of(collider.gameObject().localToWorld());
    l.own.hasSpawn = true;
    colliders_.push_back(&collider);
}

void PhysicsSystem::remove(Collider& collider) {
    ColliderLink& l = collider.link_;
    if (!l.registered) return;
    // The fixture goes first: it may sit on the collider's own body, and dropFixture reads the
    // body through it.
    dropFixture(collider);
    destroyBody(l.own);
    l.registered = false;
    l.owner = nullptr;
    l.ancestors.clear();
    l.placements.clear();
    eraseOne(colliders_, &collider);
}

void PhysicsSystem::add(Rigidbody& body) {
    if (body.registered_) return;
    body.registered_ = true;
    body.link_.object = &body.gameObject();
    body.link_.spawn = Pose::of(body.gameObject().localToWorld());
    body.link_.hasSpawn = true;
    bodies_.push_back(&body);
    // The new Rigidbody may be nearer to some colliders than their present owner, so the next step
    // looks up owners again for colliders and hinges alike.
    ownersDirty_ = true;
}

void PhysicsSystem::remove(Rigidbody& body) {
    if (!body.registered_) return;
    // Joints and fixtures go before the body: Box2D would free them with it behind our back.
    for (HingeJoint* h : hinges_) {
        if (h->rigidbody_ != &body) continue;
        destroyJoint(*h);
        h->rigidbody_ = nullptr;
    }
    for (Collider* c : colliders_) {
        if (c->link_.owner != &body) continue;
        dropFixture(*c);
        c->link_.owner = nullptr;
        // In the next step the collider moves to a Rigidbody further up, or to a static body of
        // its own.
        c->link_.needsOwner = true;
    }
    destroyBody(body.link_);
    body.registered_ = false;
    eraseOne(bodies_, &body);
    ownersDirty_ = true;
}

void PhysicsSystem::add(HingeJoint& hinge) {
    if (hinge.registered_) return;
    hinge.registered_ = true;
    hinge.rigidbody_ = nullptr;
    hinges_.push_back(&hinge);
}

void PhysicsSystem::remove(HingeJoint& hinge) {
    if (!hinge.registered_) return;
    destroyJoint(hinge);
    hinge.registered_ = false;
    hinge.rigidbody_ = nullptr;
    eraseOne(hinges_, &hinge);
}

void PhysicsSystem::destroyBody(BodyLink& link) {
    // Cleared ahead of the early return, so that a spawn pose not yet used by a body is dropped as
    // well.
    link.hasSpawn = false;
    if (!link.body) return;
    world_.DestroyBody(link.body);
    link.body = nullptr;
    link.fresh = true;
}

void PhysicsSystem::dropFixture(Collider& collider) {
    ColliderLink& l = collider.link_;
    if (l.fixture) {
        b2Body* body = l.fixture->GetBody();
        body->DestroyFixture(l.fixture);
        // DestroyFixture recomputes the mass data, which discards inertia set by hand; without
        // this a body that lost its last shape would stop turning.
        if (body->GetType() == b2_dynamicBody) ensureInertia(*body);
    }
    l.fixture = nullptr;
    l.body = nullptr;
    triggers_.forget(l.tag);
}

void PhysicsSystem::destroyJoint(HingeJoint& hinge) {
    if (hinge.joint_) world_.DestroyJoint(hinge.joint_);
    hinge.joint_ = nullptr;
    hinge.jointBody_ = nullptr;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsSystem::fixedStep(float dt) {
    syncBodies();
    for (Collider* c : colliders_) syncCollider(*c);
    syncJoints();
    // Cleared only now because syncCollider and syncJoints both read it.
    ownersDirty_ = false;
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    writeBack();
    findMovers();
    triggers_.detect(world_, movers_, contacts_);
    endStep();
    deliver();
}

void PhysicsSystem::follow(BodyLink& link, const Pose& pose, b2BodyType type, float gravityScale) {
    if (!link.body) {
        // Its first sweep starts where the object joined the world: a bullet made at the gun
        // and moved by its first FixedUpdate still meets what lies between.
        const Pose start = link.hasSpawn ? link.spawn : pose;
        link.hasSpawn = false;
        const float startAngle = start.q.GetAngle();
        b2BodyDef def;
        def.type = type;
        def.position = pose.p;
        // Built from the start angle, not from the pose's own, so the first sweep turns the short
        // way. From 170 degrees to a pose at -170 the body is made at 190: a turn of 20, not of
        // 340.
        def.angle = startAngle + shortTurn(startAngle, pose);
        def.gravityScale = gravityScale;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&link);
        link.body = world_.CreateBody(&def);
        link.seen = pose;
        link.prevXf = b2Transform(start.p, start.q);
        link.prevAngle = startAngle;
        link.fresh = true;
        return;
    }
    if (link.body->GetType() != type) link.body->SetType(type);
    if (link.body->GetGravityScale() != gravityScale) link.body->SetGravityScale(gravityScale);
    // writeBack stores the simulation's result in `seen`, so a difference here means that
    // something else moved the object.
    if (pose == link.seen) return;
    // Moved by a script: the body jumps there.
    const float angle = link.body->GetAngle();
    // Whole turns are kept: a body at 725 degrees with its object at 10 goes to 730. prevXf stays
    // as it was, so the jump is swept for triggers like any other movement.
    link.body->SetTransform(pose.p, angle + shortTurn(angle, pose));
    link.seen = pose;
}

void PhysicsSystem::syncBodies() {
    for (Rigidbody* rb : bodies_) {
        BodyLink& b = rb->link_;
        b.world = b.object->localToWorld();
        const bool hadBody = b.body != nullptr;
        follow(b, Pose::of(b.world), box2dType(*rb), rb->gravityScale);
        // Turning static or moving changes which contacts count: the body starts afresh.
        if (hadBody && rb->madeAs_ != rb->bodyType &&
            (rb->madeAs_ == RigidbodyType::Static || rb->isStatic()))
            b.fresh = true;
        rb->madeAs_ = rb->bodyType;
        // A Dynamic Rigidbody on a kinematic body is a frozen one. Box2D moves kinematic bodies by
        // their velocity, so speed left from before the freeze would carry it on.
        if (b.body->GetType() == b2_kinematicBody && rb->bodyType == RigidbodyType::Dynamic) {
            b.body->SetLinearVelocity(b2Vec2(0, 0));  // frozen
            b.body->SetAngularVelocity(0);
        }
    }
}

void PhysicsSystem::findOwner(Collider& collider) {
    ColliderLink& l = collider.link_;
    l.owner = nullptr;
    l.ancestors.clear();
    l.placements.clear();
    GameObject& object = collider.gameObject();
    for (GameObject* o = &object; o; o = o->parent()) {
        if (o != &object) l.ancestors.push_back(o);
        // The nearest registered Rigidbody wins, the object's own first. The climb goes on to the
        // root even so, because sameAncestors and refreshWorld need the whole chain.
        if (l.owner) continue;
        for (auto& c : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(c.get());
            if (rb && rb->registered_) {
                l.owner = rb;
                break;
            }
        }
    }
    l.needsOwner = false;
}

void PhysicsSystem::syncCollider(Collider& collider) {
    ColliderLink& l = collider.link_;
    GameObject& object = collider.gameObject();
    if (ownersDirty_ || l.needsOwner || !sameAncestors(l.ancestors, object)) findOwner(collider);
    refreshWorld(l, object);

    BodyLink* target = nullptr;
    if (l.owner) {
        target = &l.owner->link_;
        l.own.hasSpawn = false;  // if it falls back on a body of its own, that starts afresh
        if (l.own.body) {
            if (l.body == &l.own) dropFixture(collider);
            destroyBody(l.own);
        }
    } else {
        target = &l.own;
        l.own.object = &object;
        l.own.world = l.world;
        follow(l.own, l.pose, b2_staticBody, 1.0f);
    }
    // The owner changed. A fixture cannot move between bodies, so the old one goes and a new one
    // is built below.
    if (l.body != target) {
        dropFixture(collider);
        l.body = target;
    }
    l.tag.nonStatic = l.owner && !l.owner->isStatic();

    scratch_.clear();
    // Both maps were read from the scene, so a collider that keeps its place on a moving body gets
    // the same description and its fixture can stay.
    collider.describe(relativeTo(target->seen, l.world), scratch_);
    scratch_.trigger = collider.isTrigger;
    if (!scratch_.buildable()) {
        // Scaled to nothing (or bad points set at run time): it takes no part until it is whole.
        if (l.fixture) dropFixture(collider);
        l.body = target;
        return;
    }
    // The body was kept but starts afresh, as when it turns from static to moving. Its old pairs
    // are dropped, so shapes still touching count as new contacts.
    if (l.fixture && target->fresh) {
        triggers_.forget(l.tag);
        l.fresh = true;
    }
    if (l.fixture && scratch_.sameAs(l.built)) return;
    b2Body& body = *target->body;
    // A replaced fixture keeps its touching pairs and is only marked changed, so resizing a
    // trigger does not report what it already overlaps. A first fixture has its pairs cleared and
    // starts fresh.
    const bool rebuilt = l.fixture != nullptr;
    if (rebuilt) body.DestroyFixture(l.fixture);
    l.fixture = createFixture(body, scratch_, reinterpret_cast<uintptr_t>(&l.tag));
    l.built = scratch_;
    if (rebuilt) {
        l.changed = true;
    } else {
        triggers_.forget(l.tag);
        l.fresh = true;
    }
    if (body.GetType() == b2_dynamicBody) ensureInertia(body);
}

void PhysicsSystem::syncJoints() {
    // Covers bodies that syncCollider did not reach, such as those without colliders, and those
    // whose type change made Box2D recompute the mass. syncBodies has run, so each Rigidbody has a
    // body by now.
    for (Rigidbody* rb : bodies_)
        if (rb->link_.body->GetType() == b2_dynamicBody) ensureInertia(*rb->link_.body);
    for (HingeJoint* h : hinges_) {
        // A hinge without a Rigidbody looks again in each step, on its own object only; warned_
        // keeps that from repeating the message.
        if (ownersDirty_ || !h->rigidbody_) {
            h->rigidbody_ = nullptr;
            for (auto& c : h->gameObject().components()) {
                auto* rb = dynamic_cast<Rigidbody*>(c.get());
                if (rb && rb->registered_) {
                    h->rigidbody_ = rb;
                    break;
                }
            }
            if (!h->rigidbody_ && !h->warned_) {
                std::fprintf(stderr,
                             "physics: HingeJoint on '%s' has no enabled Rigidbody on its object; "
                             "it holds nothing until it has one\n",
                             h->gameObject().path().c_str());
                h->warned_ = true;
            }
        }
        b2Body* body = h->rigidbody_ ? h->rigidbody_->link_.body : nullptr;
        // A revolute joint's anchors are fixed when it is made, so a new anchor or body means a
        // new joint.
        if (h->joint_ && (h->jointBody_ != body || !(h->jointAnchor_ == h->anchor))) destroyJoint(*h);
        if (!body) continue;
        if (!h->joint_) {
            // The anchor is in the object's local space. On an unturned, unscaled object at (3,
            // 1), the anchor (0, 2) pins the world point (3, 3) to the ground.
            const Vec2 at = h->rigidbody_->link_.world.apply(h->anchor);
            b2RevoluteJointDef def;
            def.Initialize(ground_, body, b2Vec2(at.x, at.y));
            h->joint_ = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
            h->jointBody_ = body;
            h->jointAnchor_ = h->anchor;
        }
        applyMotor(*h);
    }
}

void PhysicsSystem::applyMotor(HingeJoint& hinge) {
    b2RevoluteJoint& joint = *hinge.joint_;
    // Box2D takes radians per second: a motorSpeed of 90 becomes about 1.57.
    const float speed = hinge.motor_.motorSpeed * kDegToRad;
    if (joint.IsMotorEnabled() != hinge.useMotor) joint.EnableMotor(hinge.useMotor);
    if (joint.GetMotorSpeed() != speed) joint.SetMotorSpeed(speed);
    if (joint.GetMaxMotorTorque() != hinge.motor_.maxMotorTorque)
        joint.SetMaxMotorTorque(hinge.motor_.maxMotorTorque);
}

void PhysicsSystem::writeBack() {
    for (Rigidbody* rb : bodies_) {
        BodyLink& b = rb->link_;
        if (b.body->GetType() != b2_dynamicBody) continue;
        const b2Transform& xf = b.body->GetTransform();
        // A body that ended where the last step did is not written, so an object at rest collects
        // no rounding from the conversions below.
        if (xf.p.x == b.prevXf.p.x && xf.p.y == b.prevXf.p.y && b.body->GetAngle() == b.prevAngle)
            continue;
        GameObject& o = *b.object;
        o.setPosition({xf.p.x, xf.p.y, o.position().z});
        o.setRotation(b.body->GetAngle() * kRadToDeg);
        // Read back from the scene, not copied from xf: the trip through degrees and the parent's
        // map rounds, and the next follow() would take the difference for a script's move.
        b.seen = Pose::of(o.localToWorld());
    }
}

void PhysicsSystem::findMovers() {
    movers_.clear();
    for (Collider* c : colliders_) {
        ColliderLink& l = c->link_;
        if (!l.fixture) continue;
        const BodyLink& b = *l.body;
        const b2Transform& now = b.body->GetTransform();
        const float angle = b.body->GetAngle();
        const bool moved =
            angle != b.prevAngle || now.p.x != b.prevXf.p.x || now.p.y != b.prevXf.p.y;
        // A fresh or changed shape counts even when it stood still. Its sweep then has equal ends
        // and tests it in place.
        if (!moved && !l.fresh && !l.changed) continue;
        Mover m;
        m.tag = &l.tag;
        m.fixture = l.fixture;
        m.motion.to = now;
        m.motion.toAngle = angle;
        m.motion.from = b.prevXf;
        m.motion.fromAngle = b.prevAngle;
        // Box2D's sweeps turn about the centre of mass, not the body's origin.
        m.motion.localCenter = b.body->GetLocalCenter();
        movers_.push_back(m);
    }
}

void PhysicsSystem::endStep() {
    auto settle = [](BodyLink& b) {
        if (!b.body) return;
        b.prevXf = b.body->GetTransform();
        b.prevAngle = b.body->GetAngle();
        // Cleared after the step, not when first read, because several colliders may share the
        // body and each must see it.
        b.fresh = false;
    };
    for (Rigidbody* rb : bodies_) settle(rb->link_);
    for (Collider* c : colliders_) {
        settle(c->link_.own);
        c->link_.fresh = false;
        c->link_.changed = false;
    }
}

// --- handing out the contacts -----------------------------------------------------------------

void PhysicsSystem::deliver() {
    for (const TriggerContact& contact : contacts_) {
        // An earlier contact of this batch may have switched either side off.
        if (!contact.mover->isActiveAndEnabled() || !contact.other->isActiveAndEnabled()) continue;
        notify(*contact.mover, *contact.other);
        notify(*contact.other, *contact.mover);
    }
}

void PhysicsSystem::notify(Collider& self, Collider& other) {
    GameObject& object = self.gameObject();
    sendTo(object, other);
    Rigidbody* rb = self.attachedRigidbody();
    // With a collider on a hand and the Rigidbody on the arm above it, both objects hear of the
    // contact. The comparison keeps a single object from being told twice.
    if (rb && &rb->gameObject() != &object) sendTo(rb->gameObject(), other);
}

void PhysicsSystem::sendTo(GameObject& object, Collider& other) {
    // Handlers may add components: the ones present now get the call.
    receivers_.clear();
    for (auto& c : object.components()) receivers_.push_back(c.get());
    for (const ComponentHandle& h : receivers_) {
        Component* c = h.get();
        // Tested right before each call, since a handler earlier in the list may have removed or
        // disabled this component.
        if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(other);
    }
}

}  // namespace eng
