// Registers the physics component types (CircleCollider, BoxCollider, EdgeCollider, Rigidbody,
// HingeJoint) with their scene-file fields.
#pragma once

namespace eng {

class TypeRegistry;

// Called once from registerEngineTypes().
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace eng
