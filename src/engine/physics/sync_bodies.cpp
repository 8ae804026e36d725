// Keeping the Box2D world in step with the scene: bodies follow their objects (or, dynamic, move
// them after the step), hinges follow their bodies.
#include <cmath>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/physics/hinge_joint.h"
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

// The turn from `angle` to the pose's rotation, the short way round.
float shortTurn(float angle, const Pose& pose) {
    return std::remainder(pose.q.GetAngle() - angle, 2.0f * b2_pi);
}

}  // namespace

RigidbodyState* PhysicsWorld::rigidbodyOn(const GameObject& object) const {
    for (auto& c : object.components()) {
        auto* rb = dynamic_cast<Rigidbody*>(c.get());
        if (rb && stateOf(*rb)) return stateOf(*rb);
    }
    return nullptr;
}

void PhysicsWorld::follow(BodyState& b, const Pose& wanted, b2BodyType type, float gravityScale,
                          bool inBox2D) {
    // A transform gone non-finite or far beyond the world (scaled to nothing and turned, moved by
    // a runaway script): the body stays where it was. Its shapes, as far out, are not built.
    const Pose pose = wanted.usable() ? wanted : (b.made() ? b.seen : Pose{});
    if (!b.made()) {
        // Its first sweep starts where the object joined the world: a bullet made at the gun
        // and moved by its first FixedUpdate still meets what lies between.
        const Pose start = b.stage == BodyStage::Spawned && b.spawn.usable() ? b.spawn : pose;
        const float startAngle = start.q.GetAngle();
        const float angle = startAngle + shortTurn(startAngle, pose);
        if (inBox2D) {
            b2BodyDef def;
            def.type = type;
            def.position = pose.p;
            def.angle = angle;
            def.gravityScale = gravityScale;
            b.body = world_.CreateBody(&def);
        } else {
            b.setTransform(pose.p, angle);
        }
        b.stage = BodyStage::Renewed;
        b.seen = pose;
        b.prevXf = b2Transform(start.p, start.q);
        b.prevAngle = startAngle;
        return;
    }
    if (b.body) {
        if (b.body->GetType() != type) b.body->SetType(type);
        if (b.body->GetGravityScale() != gravityScale) b.body->SetGravityScale(gravityScale);
    }
    if (pose == b.seen) return;
    // Moved by a script: the body jumps there.
    const float angle = b.angle();
    b.setTransform(pose.p, angle + shortTurn(angle, pose));
    b.seen = pose;
}

void PhysicsWorld::placeIfJumped(BodyState& b, const GameObject& object) {
    if (object.jumps() == b.jumpsSeen) return;
    b.jumpsSeen = object.jumps();
    // Teleported: the step starts where it ends, so it sweeps through nothing.
    b.prevXf = b.transform();
    b.prevAngle = b.angle();
    b.stage = BodyStage::Renewed;
}

void PhysicsWorld::syncBodies() {
    for (RigidbodyState* rb : bodies_.all()) {
        BodyState& b = rb->body;
        const Rigidbody& component = *rb->component;
        b.world = b.object->localToWorld();
        const bool hadBody = b.made();
        follow(b, Pose::of(b.world), box2dType(component), component.gravityScale, true);
        placeIfJumped(b, *b.object);
        // Turning static or moving changes which pairs count: its colliders look at theirs again.
        if (hadBody && rb->madeAs != component.bodyType &&
            (rb->madeAs == RigidbodyType::Static || component.isStatic()))
            b.stage = BodyStage::Renewed;
        rb->madeAs = component.bodyType;
        if (b.body->GetType() == b2_dynamicBody) {
            ensureInertia(*b.body);  // a change of type recomputes the mass
        } else {
            // Followers never need Box2D's solver (and a frozen body stands still): asleep, they
            // stay out of its islands.
            b.body->SetAwake(false);
        }
    }
}

void PhysicsWorld::syncJoints() {
    for (HingeState* h : hinges_.all()) {
        HingeJoint& hinge = *h->component;
        if (ownersDirty_ || !h->rigidbody) {
            h->rigidbody = rigidbodyOn(hinge.gameObject());
            if (!h->rigidbody && !h->warned) {
                std::fprintf(stderr,
                             "physics: HingeJoint on '%s' has no enabled Rigidbody on its object; "
                             "it holds nothing until it has one\n",
                             hinge.gameObject().path().c_str());
                h->warned = true;
            }
        }
        b2Body* body = h->rigidbody ? h->rigidbody->body.body : nullptr;
        if (h->joint && (h->jointBody != body || !(h->jointAnchor == hinge.anchor)))
            destroyJoint(*h);
        if (!body) continue;
        if (!h->joint) {
            const Vec2 at = h->rigidbody->body.world.apply(hinge.anchor);
            if (!(std::fabs(at.x) <= kFarthest && std::fabs(at.y) <= kFarthest))
                continue;  // as bodies
            b2RevoluteJointDef def;
            def.Initialize(ground_, body, b2Vec2(at.x, at.y));
            h->joint = static_cast<b2RevoluteJoint*>(world_.CreateJoint(&def));
            h->jointBody = body;
            h->jointAnchor = hinge.anchor;
        }
        applyMotor(*h);
    }
}

void PhysicsWorld::applyMotor(HingeState& h) {
    b2RevoluteJoint& joint = *h.joint;
    const HingeJoint& hinge = *h.component;
    const float speed = hinge.motor_.motorSpeed * kDegToRad;
    if (joint.IsMotorEnabled() != hinge.useMotor) joint.EnableMotor(hinge.useMotor);
    if (joint.GetMotorSpeed() != speed) joint.SetMotorSpeed(speed);
    if (joint.GetMaxMotorTorque() != hinge.motor_.maxMotorTorque)
        joint.SetMaxMotorTorque(hinge.motor_.maxMotorTorque);
}

void PhysicsWorld::writeBack() {
    for (RigidbodyState* rb : bodies_.all()) {
        BodyState& b = rb->body;
        if (b.body->GetType() != b2_dynamicBody || !b.movedThisStep()) continue;
        const b2Vec2& p = b.body->GetPosition();
        GameObject& o = *b.object;
        o.setPosition({p.x, p.y, o.position().z});
        o.setRotation(b.body->GetAngle() * kRadToDeg);
        b.seen = Pose::of(o.localToWorld());
    }
}

}  // namespace eng
