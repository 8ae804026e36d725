// Keeping the Box2D world in step with the scene: bodies follow their objects (or, dynamic, move
// them), fixtures follow their colliders' shapes and owners, hinges follow their bodies.
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_system.h"  // the members defined here
#include "engine/physics/rigidbody.h"

namespace eng {
namespace {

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
    const float c = pose.q.c, s = pose.q.s;
    const float dx = world.tx - pose.p.x, dy = world.ty - pose.p.y;
    return {c * world.a + s * world.b, -s * world.a + c * world.b,
            c * world.c + s * world.d, -s * world.c + c * world.d,
            c * dx + s * dy,           -s * dx + c * dy};
}

// The turn from `angle` to the pose's rotation, the short way round.
float shortTurn(float angle, const Pose& pose) {
    return std::remainder(pose.q.GetAngle() - angle, 2.0f * b2_pi);
}

// Whether the object still has the parents it had when its owner was found.
bool sameAncestors(const std::vector<const GameObject*>& known, const GameObject& object) {
    size_t i = 0;
    for (const GameObject* p = object.parent(); p; p = p->parent(), ++i)
        if (i >= known.size() || known[i] != p) return false;
    return i == known.size();
}

// Whether the body moved (or turned) since the end of the last step.
bool movedThisStep(const BodyLink& b) {
    const b2Vec2 p = b.transform().p;
    return b.angle() != b.prevAngle || p.x != b.prevXf.p.x || p.y != b.prevXf.p.y;
}

}  // namespace

Rigidbody* PhysicsSystem::rigidbodyOn(const GameObject& object) {
    for (auto& c : object.components()) {
        auto* rb = dynamic_cast<Rigidbody*>(c.get());
        if (rb && rb->registered_) return rb;
    }
    return nullptr;
}

void PhysicsSystem::follow(BodyLink& link, const Pose& wanted, b2BodyType type, float gravityScale,
                           bool inBox2D) {
    // A transform gone non-finite or far beyond the world (scaled to nothing and turned, moved by
    // a runaway script): the body stays where it was. Its shapes, as far out, are not built.
    const Pose pose = wanted.usable() ? wanted : (link.made ? link.seen : Pose{});
    if (!link.made) {
        // Its first sweep starts where the object joined the world: a bullet made at the gun
        // and moved by its first FixedUpdate still meets what lies between.
        const Pose start = link.hasSpawn && link.spawn.usable() ? link.spawn : pose;
        link.hasSpawn = false;
        const float startAngle = start.q.GetAngle();
        const float angle = startAngle + shortTurn(startAngle, pose);
        if (inBox2D) {
            b2BodyDef def;
            def.type = type;
            def.position = pose.p;
            def.angle = angle;
            def.gravityScale = gravityScale;
            link.body = world_.CreateBody(&def);
        } else {
            link.setTransform(pose.p, angle);
        }
        link.made = true;
        link.seen = pose;
        link.prevXf = b2Transform(start.p, start.q);
        link.prevAngle = startAngle;
        link.fresh = true;
        return;
    }
    if (link.body) {
        if (link.body->GetType() != type) link.body->SetType(type);
        if (link.body->GetGravityScale() != gravityScale) link.body->SetGravityScale(gravityScale);
    }
    if (pose == link.seen) return;
    // Moved by a script: the body jumps there.
    const float angle = link.angle();
    link.setTransform(pose.p, angle + shortTurn(angle, pose));
    link.seen = pose;
}

void PhysicsSystem::placeIfJumped(BodyLink& link, const GameObject& object) {
    if (object.jumps() == link.jumpsSeen) return;
    link.jumpsSeen = object.jumps();
    // Teleported: the step starts where it ends, so it sweeps through nothing.
    link.prevXf = link.transform();
    link.prevAngle = link.angle();
    link.jumped = true;
}

void PhysicsSystem::syncBodies() {
    for (Rigidbody* rb : bodies_.all()) {
        BodyLink& b = rb->link_;
        b.world = b.object->localToWorld();
        const bool hadBody = b.made;
        follow(b, Pose::of(b.world), box2dType(*rb), rb->gravityScale, true);
        placeIfJumped(b, *b.object);
        // Turning static or moving changes which pairs count: its colliders look at theirs again.
        if (hadBody && rb->madeAs_ != rb->bodyType &&
            (rb->madeAs_ == RigidbodyType::Static || rb->isStatic()))
            b.fresh = true;
        rb->madeAs_ = rb->bodyType;
        if (b.body->GetType() == b2_dynamicBody) {
            ensureInertia(*b.body);  // a change of type recomputes the mass
        } else {
            // Followers never need Box2D's solver (and a frozen body stands still): asleep, they
            // stay out of its islands.
            b.body->SetAwake(false);
        }
    }
}

void PhysicsSystem::findOwner(Collider& collider) {
    ColliderLink& l = collider.link_;
    l.ancestors.clear();
    GameObject& object = collider.gameObject();
    Rigidbody* owner = nullptr;
    for (GameObject* o = &object; o; o = o->parent()) {
        if (o != &object) l.ancestors.push_back(o);
        if (!owner) owner = rigidbodyOn(*o);
    }
    setOwner(l, owner);
    l.needsOwner = false;
}

void PhysicsSystem::syncCollider(Collider& collider) {
    ColliderLink& l = collider.link_;
    GameObject& object = collider.gameObject();
    // Most colliders stand still: their place, owner and shape are read again only when their
    // object (or an ancestor) moved or changed parents, or their fields changed.
    const bool moved = l.worldVersion != object.worldVersion() || !l.worldKnown;
    if (ownersDirty_ || l.needsOwner || (moved && !sameAncestors(l.ancestors, object)))
        findOwner(collider);
    if (moved) {
        l.world = object.localToWorld();
        l.pose = Pose::of(l.world);
        l.worldVersion = object.worldVersion();
        l.worldKnown = true;
    }

    BodyLink* target = nullptr;
    if (l.owner) {
        target = &l.owner->link_;
        l.own.hasSpawn = false;  // if it falls back on a body of its own, that starts afresh
        if (l.own.made) {
            if (l.body == &l.own) dropShape(collider);
            destroyBody(l.own);
        }
    } else {
        // A solid needs a Box2D body to be collided with; a trigger is found by our own search.
        const bool inBox2D = !collider.isTrigger;
        if (l.own.made && (l.own.body != nullptr) != inBox2D) {
            if (l.body == &l.own) dropShape(collider);
            destroyBody(l.own);
        }
        target = &l.own;
        l.own.object = &object;
        l.own.world = l.world;
        follow(l.own, l.pose, b2_staticBody, 1.0f, inBox2D);
        placeIfJumped(l.own, object);
    }
    if (l.body != target) {
        dropShape(collider);
        l.body = target;
    }
    l.tag.nonStatic = l.owner && !l.owner->isStatic();

    // Its body turned static or moving (which of its pairs count changed), or was teleported
    // (what it touches where it landed is decided afresh).
    if (target->fresh || target->jumped) l.changed = true;
    // Box2D needs the shape as a fixture only to weigh a dynamic body (frozen or not) or to
    // collide with a solid; a trigger on a body that follows its object (a bullet) is found by
    // our own search alone.
    const bool asFixture =
        !collider.isTrigger || (l.owner && l.owner->bodyType == RigidbodyType::Dynamic);
    const bool sameKind = l.tag.shape && (l.fixture != nullptr) == asFixture;
    // Unmoved, its object keeps its place in its body's frame too (a body moves only with its
    // object, which is the collider's or an ancestor).
    if (sameKind && !moved && collider.fieldsAsDescribed()) return;
    scratch_.clear();
    collider.describe(relativeTo(target->seen, l.world), scratch_);
    scratch_.trigger = collider.isTrigger;
    if (sameKind && scratch_.sameAs(l.built)) return;
    if (!scratch_.buildable()) {
        // Scaled to nothing (or bad points set at run time): it takes no part until it is whole.
        if (l.tag.shape) {
            dropShape(collider);
            triggers_.forget(l.tag);
        }
        l.body = target;
        return;
    }
    if (l.fixture) {
        l.fixture->GetBody()->DestroyFixture(l.fixture);
        l.fixture = nullptr;
    }
    if (asFixture) {
        b2Body& body = *target->body;
        l.ownShape.reset();
        l.fixture = createFixture(body, scratch_, reinterpret_cast<uintptr_t>(&l.tag));
        l.tag.shape = l.fixture->GetShape();
        if (body.GetType() == b2_dynamicBody) ensureInertia(body);
    } else {
        l.ownShape = buildShape(scratch_);
        l.tag.shape = l.ownShape.get();
    }
    l.tag.sensor = scratch_.trigger;
    l.tag.body = target;
    triggers_.place(l.tag);
    l.built = scratch_;
    // Pairs it touched on its old body or with its old shape stay known: a collider that changes
    // body or size is not reported again to what it already touched.
    l.changed = true;
}

void PhysicsSystem::syncJoints() {
    for (HingeJoint* h : hinges_.all()) {
        if (ownersDirty_ || !h->rigidbody_) {
            h->rigidbody_ = rigidbodyOn(h->gameObject());
            if (!h->rigidbody_ && !h->warned_) {
                std::fprintf(stderr,
                             "physics: HingeJoint on '%s' has no enabled Rigidbody on its object; "
                             "it holds nothing until it has one\n",
                             h->gameObject().path().c_str());
                h->warned_ = true;
            }
        }
        b2Body* body = h->rigidbody_ ? h->rigidbody_->link_.body : nullptr;
        if (h->joint_ && (h->jointBody_ != body || !(h->jointAnchor_ == h->anchor)))
            destroyJoint(*h);
        if (!body) continue;
        if (!h->joint_) {
            const Vec2 at = h->rigidbody_->link_.world.apply(h->anchor);
            if (!(std::fabs(at.x) <= kFarthest && std::fabs(at.y) <= kFarthest))
                continue;  // as bodies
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
    const float speed = hinge.motor_.motorSpeed * kDegToRad;
    if (joint.IsMotorEnabled() != hinge.useMotor) joint.EnableMotor(hinge.useMotor);
    if (joint.GetMotorSpeed() != speed) joint.SetMotorSpeed(speed);
    if (joint.GetMaxMotorTorque() != hinge.motor_.maxMotorTorque)
        joint.SetMaxMotorTorque(hinge.motor_.maxMotorTorque);
}

void PhysicsSystem::writeBack() {
    for (Rigidbody* rb : bodies_.all()) {
        BodyLink& b = rb->link_;
        if (b.body->GetType() != b2_dynamicBody || !movedThisStep(b)) continue;
        const b2Vec2& p = b.body->GetPosition();
        GameObject& o = *b.object;
        o.setPosition({p.x, p.y, o.position().z});
        o.setRotation(b.body->GetAngle() * kRadToDeg);
        b.seen = Pose::of(o.localToWorld());
    }
}

void PhysicsSystem::findMovers() {
    movers_.clear();
    for (Collider* c : colliders_.all()) {
        ColliderLink& l = c->link_;
        if (!l.tag.shape) continue;
        const BodyLink& b = *l.body;
        if (!l.changed && !movedThisStep(b)) continue;
        Mover m;
        m.tag = &l.tag;
        m.motion.to = b.transform();
        m.motion.toAngle = b.angle();
        m.motion.from = b.prevXf;
        m.motion.fromAngle = b.prevAngle;
        m.motion.localCenter = b.localCenter();
        m.pairsKnown = !l.changed;
        movers_.push_back(m);
    }
}

}  // namespace eng
