// The physics system's bookkeeping, kept inside the physics components: which Box2D body stands
// for which object, the poses the system last saw, and each collider's fixture.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/shape.h"
#include "engine/physics/triggers.h"

namespace eng {

class GameObject;
class Rigidbody;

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

// A body and the object whose transform it follows (kinematic, static) or drives (dynamic). It is
// a Box2D body, or, for a still trigger that no Box2D body needs (nothing collides with it or
// weighs it), a pose kept here alone, set the way Box2D sets a body's.
struct BodyLink {
    b2Body* body = nullptr;  // null for a pose kept here
    bool made = false;       // it stands in the world
    GameObject* object = nullptr;
    Pose seen;               // the object's pose when the system last read or wrote it
    b2Transform prevXf;      // the body's pose at the end of the last step
    float prevAngle = 0;     // and its angle (unwrapped, as Box2D keeps it)
    Affine2 world;           // the object's world map at this step
    Pose spawn;              // where the object was when it joined the world: bodies are made at
    bool hasSpawn = false;   // the next step, and their first sweep starts from there
    bool fresh = true;       // made, or turned between static and moving, in this step
    uint32_t jumpsSeen = 0;  // the object's jump count when last read
    bool jumped = false;     // the object was teleported: in this step it stood where it ended
    b2Transform xf;          // the pose kept here, when it is no Box2D body
    float angleKept = 0;

    b2Transform transform() const { return body ? body->GetTransform() : xf; }
    float angle() const { return body ? body->GetAngle() : angleKept; }
    b2Vec2 localCenter() const { return body ? body->GetLocalCenter() : b2Vec2_zero; }
    // Puts it at `position`, turned by `angle` radians, as Box2D's SetTransform does.
    void setTransform(b2Vec2 position, float angle);
};

// Gives a dynamic body whose shapes leave it no inertia (none at all, say) enough to turn.
void ensureInertia(b2Body& body);

// One collider's place in the world.
struct ColliderLink {
    TriggerShape tag;
    b2Fixture* fixture = nullptr;       // its shape on a Box2D body
    std::unique_ptr<b2Shape> ownShape;  // or its shape on a pose kept here
    BodyLink* body = nullptr;           // the body its shape is on
    Rigidbody* owner = nullptr;         // the nearest Rigidbody at or above its object, if any
    BodyLink own;                       // its own static body while it has no owner
    std::vector<const GameObject*> ancestors;  // its object's parents when the owner was found
    Affine2 world;                             // its object's world map when last read
    Pose pose;                                 // (and the rigid part of that map)
    uint32_t worldVersion = 0;                 // the object's world version then
    bool worldKnown = false;
    ShapeDesc built;  // what its fixture was built from
    bool registered = false;
    size_t slot = 0;         // its entry among the world's colliders
    bool needsOwner = true;  // look for its owner at the next step
    bool changed = false;    // its fixture was made or rebuilt, or its body changed kind, in this
                             // step: it is swept even if its body stood still
};

}  // namespace eng
