// The colliders' shapes in their body's frame, and their joining and leaving the physics world.
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/detail/shape.h"
#include "engine/physics/physics_system.h"

namespace eng {

Rigidbody* Collider::attachedRigidbody() const {
    auto* physics = engine().system<PhysicsSystem>();
    // Also nullptr when the engine runs no PhysicsSystem.
    return physics ? physics->attachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->add(*this);
}

void Collider::OnDisable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->remove(*this);
}

void Collider::OnDestroy() {
    OnDisable();
}

void CircleCollider::describe(const Affine2& toBody, ShapeDesc& out) const {
    // Whatever is read here must be kept for fieldsAsDescribed(); a field left out could change
    // without the step describing the shape again.
    keepDescribed();
    describedRadius_ = radius;
    out.kind = ShapeDesc::Kind::Circle;
    out.points.push_back(toB2(toBody, offset));
    // A circle cannot become an ellipse: radius 0.5 under scales 2 and 3 gives 1.5.
    out.radius = radius * largerScale(toBody);
}

void BoxCollider::describe(const Affine2& toBody, ShapeDesc& out) const {
    keepDescribed();
    describedSize_ = size;
    out.kind = ShapeDesc::Kind::Polygon;
    const Vec2 h = size * 0.5f;
    // Points are appended, so `out` must arrive without any. Size {2, 1} with no offset gives
    // corners from (-1, -0.5) to (1, 0.5) before mapping.
    out.points.push_back(toB2(toBody, offset + Vec2{-h.x, -h.y}));
    out.points.push_back(toB2(toBody, offset + Vec2{h.x, -h.y}));
    out.points.push_back(toB2(toBody, offset + Vec2{h.x, h.y}));
    out.points.push_back(toB2(toBody, offset + Vec2{-h.x, h.y}));
}

void EdgeCollider::describe(const Affine2& toBody, ShapeDesc& out) const {
    keepDescribed();
    // A full copy, so that even one point edited in place shows up as a change.
    describedPoints_ = points;
    describedLoop_ = loop;
    out.kind = ShapeDesc::Kind::Chain;
    out.loop = loop;
    // The offset is added before mapping, so it scales and turns with the object.
    for (const Vec2& p : points) out.points.push_back(toB2(toBody, offset + p));
}

}  // namespace eng
