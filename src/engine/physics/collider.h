// Colliders: the shapes objects have in the physics world. A collider belongs to the body of the
// nearest object at or above its own that has a Rigidbody, else to a static body of its own that
// follows its object. Shapes scale with the object's world scale. Fields may change at any time;
// the change takes effect at the next physics step.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_id.h"

namespace eng {

class Rigidbody;
struct ShapeDesc;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};  // the shape's centre in the object's local space

    // The Rigidbody whose body it is on; nullptr when it has a static body of its own (or is
    // not in the world).
    Rigidbody* attachedRigidbody() const;

    // It joins the world when enabled on an active object and leaves it otherwise.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Describes the shape in a body's frame; `toBody` maps the object's local space there.
    virtual void describe(const Affine2& toBody, ShapeDesc& out) const = 0;
    // Whether its fields are as the last describe() read them (the physics step describes the
    // shape again only when they, or its object's place, changed).
    bool fieldsAsDescribed() const {
        return describedTrigger_ == isTrigger && describedOffset_ == offset &&
               ownFieldsAsDescribed();
    }
    // Called by describe(): keeps what it read of the fields common to all colliders.
    void keepDescribed() const {
        describedTrigger_ = isTrigger;
        describedOffset_ = offset;
    }
    virtual bool ownFieldsAsDescribed() const = 0;

private:
    friend class PhysicsWorld;
    PhysicsId id_;  // its record in the physics system while it is in the world
    mutable bool describedTrigger_ = false;
    mutable Vec2 describedOffset_{};
};

class CircleCollider final : public Collider {
public:
    float radius = 0.5f;

private:
    // A circle about the offset, its radius times the larger world scale.
    void describe(const Affine2& toBody, ShapeDesc& out) const override;
    bool ownFieldsAsDescribed() const override { return describedRadius_ == radius; }
    mutable float describedRadius_ = 0;
};

class BoxCollider final : public Collider {
public:
    Vec2 size{1, 1};

private:
    // A box about the offset, its corners mapped through the world scale.
    void describe(const Affine2& toBody, ShapeDesc& out) const override;
    bool ownFieldsAsDescribed() const override { return describedSize_ == size; }
    mutable Vec2 describedSize_{};
};

class EdgeCollider final : public Collider {
public:
    std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
    bool loop = false;  // joins the last point back to the first

private:
    // A chain through the points (moved by the offset).
    void describe(const Affine2& toBody, ShapeDesc& out) const override;
    bool ownFieldsAsDescribed() const override {
        return describedLoop_ == loop && describedPoints_ == points;
    }
    mutable std::vector<Vec2> describedPoints_;
    mutable bool describedLoop_ = false;
};

}  // namespace eng
