// A body in the physics world for its object and the colliders at and below it. Dynamic bodies
// are moved by the world (gravity, joints, collisions) and move their object after each step;
// kinematic and static bodies follow their object's transform, which scripts set. Fields may
// change at any time; the change takes effect at the next physics step.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_id.h"

namespace eng {

enum class RigidbodyType { Dynamic, Kinematic, Static };
enum class RigidbodyConstraints { None, FreezeAll };  // FreezeAll: no moving, no turning

class Rigidbody final : public Component {
public:
    RigidbodyType bodyType = RigidbodyType::Dynamic;
    float gravityScale = 1;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // The same as setting the fields; the body changes at the next step.
    void setBodyType(RigidbodyType type) { bodyType = type; }
    void setConstraints(RigidbodyConstraints c) { constraints = c; }
    // Kinematic and dynamic bodies move; trigger contacts need one on either side.
    bool isStatic() const { return bodyType == RigidbodyType::Static; }
    // Units per second; zero while the body is not in the world.
    Vec2 velocity() const;
    // Degrees per second, counter-clockwise; zero while the body is not in the world.
    float angularVelocity() const;

    // It joins the world when enabled on an active object and leaves it otherwise.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsId id_;  // its record in the physics system while it is in the world
};

}  // namespace eng
