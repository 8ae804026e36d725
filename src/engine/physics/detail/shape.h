// The shape a collider hands the physics world, in its body's frame. The physics system describes
// every collider again at each step and rebuilds its fixture only when the description changed
// (a new radius, size, offset, scale, or trigger flag), so game code may simply set the fields.
#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/base/math.h"

namespace eng {

// Farther from the origin than this, nothing takes part in the world: Box2D's checks stop the
// program on a non-finite place, and far out its floats are too coarse to mean anything.
constexpr float kFarthest = 1e7f;

struct ShapeDesc {
    enum class Kind { None, Circle, Polygon, Chain };
    Kind kind = Kind::None;
    std::vector<b2Vec2> points;  // circle: its centre; polygon: its corners; chain: its vertices
    float radius = 0;            // circles only
    bool loop = false;           // chains only
    bool trigger = false;

    // Empties the description, keeping its storage.
    void clear();
    // The same fixture up to rounding (world transforms jitter in the last bits as bodies turn).
    bool sameAs(const ShapeDesc& other) const;
    // Whether Box2D can build it: a positive radius, no corner or vertex closer to the next than
    // Box2D's slop. A collider scaled to nothing takes no part, it is not an error.
    bool buildable() const;
};

// Maps a point of the object's local space into the body's frame.
inline b2Vec2 toB2(const Affine2& toBody, Vec2 local) {
    const Vec2 p = toBody.apply(local);
    return {p.x, p.y};
}

// The larger of the two axis scales of a map (a circle scales with the larger).
float largerScale(const Affine2& map);

// The described shape, for the contact search alone; nullptr when not buildable.
std::unique_ptr<b2Shape> buildShape(const ShapeDesc& desc);
// Adds a fixture of the described shape to `body` with `userData`; nullptr when not buildable.
b2Fixture* createFixture(b2Body& body, const ShapeDesc& desc, uintptr_t userData);

}  // namespace eng
