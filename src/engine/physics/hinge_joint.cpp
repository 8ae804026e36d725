// HingeJoint: its joining and leaving the physics world (the system makes the Box2D joint).
#include "engine/physics/hinge_joint.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_system.h"

namespace eng {

void HingeJoint::OnEnable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->add(*this);
}

void HingeJoint::OnDisable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->remove(*this);
}

void HingeJoint::OnDestroy() {
    OnDisable();
}

}  // namespace eng
