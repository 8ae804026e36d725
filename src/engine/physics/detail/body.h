// A body as the physics system keeps it: the Box2D body (or a pose kept here) standing for an
// object, the stage of its life, and the poses the system last saw.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/base/math.h"

namespace eng {

class GameObject;

// A place in the world: position and rotation (no angle: reading one from a map costs a trig
// call, and comparing poses needs none).
struct Pose {
    b2Vec2 p{0, 0};
    b2Rot q{0};

    // The rigid part of an object's world map (its scale stays in the shapes).
    static Pose of(const Affine2& world);
    // Whether Box2D may be handed it: finite, and within kFarthest of the origin.
    bool usable() const;
    bool operator==(const Pose& o) const {
        return p.x == o.p.x && p.y == o.p.y && q.c == o.q.c && q.s == o.q.s;
    }
};

// Where a body is in its life, and what moves it on:
//
//   None -> Spawned             it joined the world (PhysicsWorld::add)
//   None, Spawned -> Renewed    made at a step (PhysicsWorld::follow)
//   Settled -> Renewed          teleported (placeIfJumped), or turned between static and moving
//                               (syncBodies)
//   Renewed -> Settled          PhysicsWorld::endStep
//   Spawned -> None             no longer needed before it was made (its collider found an owner)
//   any -> None                 it left the world (PhysicsWorld::destroyBody)
enum class BodyStage : uint8_t {
    None,     // not in the world; if it is made, it starts where its object then stands
    Spawned,  // joined the world: made at the next step, its first sweep starting at `spawn`
    Renewed,  // made, teleported, or turned between static and moving in this step: what its
              // colliders touch is decided afresh
    Settled,  // stood in the world at the end of the last step
};

// A body and the object whose transform it follows (kinematic, static) or drives (dynamic). It is
// a Box2D body, or, for a still trigger that no Box2D body needs (nothing collides with it or
// weighs it), a pose kept here alone, set the way Box2D sets a body's.
struct BodyState {
    BodyStage stage = BodyStage::None;
    b2Body* body = nullptr;  // null for a pose kept here
    GameObject* object = nullptr;
    Pose seen;               // the object's pose when the system last read or wrote it
    b2Transform prevXf;      // the body's pose at the end of the last step
    float prevAngle = 0;     // and its angle (unwrapped, as Box2D keeps it)
    Affine2 world;           // the object's world map at this step
    Pose spawn;              // Spawned: where the object was when it joined the world
    uint32_t jumpsSeen = 0;  // the object's jump count when last read
    b2Transform xf;          // the pose kept here, when it is no Box2D body
    float angleKept = 0;

    // It stands in the world (Renewed or Settled).
    bool made() const { return stage == BodyStage::Renewed || stage == BodyStage::Settled; }
    b2Transform transform() const { return body ? body->GetTransform() : xf; }
    float angle() const { return body ? body->GetAngle() : angleKept; }
    b2Vec2 localCenter() const { return body ? body->GetLocalCenter() : b2Vec2_zero; }
    // Puts it at `position`, turned by `angle` radians, as Box2D's SetTransform does.
    void setTransform(b2Vec2 position, float angle);
    // Whether it moved (or turned) since the end of the last step.
    bool movedThisStep() const;
};

// Gives a dynamic body whose shapes leave it no inertia (none at all, say) enough to turn.
void ensureInertia(b2Body& body);

}  // namespace eng
