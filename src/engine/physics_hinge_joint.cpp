// HingeJoint: its joining and leaving the physics world (the system makes the Box2D joint).
#include "engine/physics_hinge_joint.h"

#include "engine/engine.h"
#include "engine/physics_system.h"

namespace eng {

void HingeJoint::OnEnable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->add(*this);
}

void HingeJoint::OnDisable() {
    if (auto* physics = engine().system<PhysicsSystem>()) physics->remove(*this);
}

void HingeJoint::OnDestroy() { OnDisable(); }

}  // namespace eng
