// A hinge: pins its object's Rigidbody to the world at an anchor point (in the object's local
// space) about which the body turns, optionally driven by a motor. Motor speeds are degrees per
// second. Changes take effect at the next physics step.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/physics/physics_id.h"

namespace eng {

class Rigidbody;

struct JointMotor {
    float motorSpeed = 0;          // degrees per second, counter-clockwise
    float maxMotorTorque = 10000;  // the most torque it may use to keep that speed
};

class HingeJoint : public Component {
public:
    Vec2 anchor{};
    bool useMotor = false;  // false: the body turns freely

    // The motor's speed and torque; a new motor takes effect at the next step.
    JointMotor motor() const { return motor_; }
    void setMotor(JointMotor motor) { motor_ = motor; }

    // It joins the world when enabled on an active object and leaves it otherwise.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    JointMotor motor_;
    PhysicsId id_;  // its record in the physics system while it is in the world
};

}  // namespace eng
