// The physics system's record of one collider, and the stages a collider passes through. This is
// the one place to read what the system keeps of a collider and which of its steps moves it on:
//
//   (no record) -> Joined           PhysicsWorld::add(Collider)
//   Joined, Orphaned -> Renewed     syncCollider built its shape
//   Joined, Orphaned -> Shapeless   syncCollider found nothing it can build
//   Standing -> Renewed             syncCollider rebuilt its shape, or its body was made,
//                                   teleported or turned between static and moving
//   Standing, Renewed -> Shapeless  syncCollider: it was scaled to nothing
//   Shapeless -> Renewed            syncCollider: whole again, its shape built
//   Renewed -> Standing             PhysicsWorld::endStep
//   any -> Orphaned                 PhysicsWorld::remove(Rigidbody): its owner left the world
//   any -> (no record)              PhysicsWorld::remove(Collider)
//
// Joined, Orphaned and Shapeless colliders have no shape in the world. A Renewed one is swept in
// its step even if its body stood still, and the pairs it touched are not taken as known at the
// step's start. Its shape's place in the contact search's broad phase is the shape's Placement
// (detail/triggers.h); its body's stage is the body's BodyStage (detail/body.h).
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/physics/detail/body.h"
#include "engine/physics/detail/shape.h"
#include "engine/physics/detail/triggers.h"

namespace eng {

class Collider;
class GameObject;
struct RigidbodyState;

enum class ColliderStage : uint8_t {
    Joined,     // joined the world: its place, owner and shape are read at the next step
    Orphaned,   // its owner left the world: its shape went with it, and the next step looks for
                // an owner again
    Shapeless,  // its shape cannot be built (scaled to nothing, bad points set at run time): it
                // takes no part until it can
    Renewed,    // its shape was built or rebuilt, or its body made, teleported or turned between
                // static and moving, in this step
    Standing,   // its shape stands in the world as at the end of the last step
};

struct ColliderState {
    ColliderStage stage = ColliderStage::Joined;
    Collider* collider = nullptr;
    TriggerShape searched;              // what the contact search knows of its shape
    b2Fixture* fixture = nullptr;       // its shape on a Box2D body
    std::unique_ptr<b2Shape> ownShape;  // or its shape on a pose kept here
    BodyState* body = nullptr;          // the body its shape is on (`own` or its owner's)
    RigidbodyState* owner = nullptr;    // the nearest Rigidbody at or above its object, if any
    BodyState own;                      // its own static body while it has no owner
    std::vector<const GameObject*> ancestors;  // its object's parents when the owner was found
    Affine2 world;                             // its object's world map when last read
    Pose pose;                                 // (and the rigid part of that map)
    uint32_t worldVersion = 0;                 // the object's world version then
    ShapeDesc built;                           // what its shape was built from
    size_t order = 0;                          // its entry among the colliders, in joining order

    // It has a shape in the world (Renewed or Standing).
    bool shaped() const { return searched.geometry != nullptr; }
};

}  // namespace eng
