// A hinge: pins its object's Rigidbody to the world at an anchor point (in the object's local
// space) about which the body turns, optionally driven by a motor. Motor speeds are degrees per
// second. Changes take effect at the next physics step.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

class b2RevoluteJoint;
class b2Body;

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
    friend class PhysicsSystem;
    JointMotor motor_;
    bool registered_ = false;
    size_t slot_ = 0;                 // its entry among the world's hinges
    bool warned_ = false;             // told once that it has no Rigidbody
    Rigidbody* rigidbody_ = nullptr;  // its object's, once found
    b2RevoluteJoint* joint_ = nullptr;
    b2Body* jointBody_ = nullptr;  // the body the joint was made on
    Vec2 jointAnchor_{};           // the anchor it was made with
};

}  // namespace eng
