// Registers the animation component type (Animator) with its scene-file fields.
#pragma once

namespace eng {

class TypeRegistry;

// Called once from registerEngineTypes().
void registerAnimationTypes(TypeRegistry& registry);

}  // namespace eng
