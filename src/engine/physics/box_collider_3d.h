// A box collider of a 3D physics world, kept as data only: scenes carry it, but this game has no
// 3D world and nothing collides in 3D, so it joins no simulation and reports no contacts.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class TypeRegistry;

class BoxCollider3D : public Component {
public:
    Vec3 size{1, 1, 1};    // edge lengths in the object's local units
    Vec3 center{0, 0, 0};  // the box's middle in the object's local space
    bool isTrigger = false;
};

// Registers "BoxCollider3D" with its scene-file fields (called from registerEngineTypes()).
void registerPhysics3dTypes(TypeRegistry& registry);

}  // namespace eng
