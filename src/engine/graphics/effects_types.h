// Registers the effect drawing component types (LineRenderer, ParticleSystem) with their
// scene-file fields and actions.
#pragma once

namespace eng {

class TypeRegistry;

// Called once from registerEngineTypes().
void registerEffectsTypes(TypeRegistry& registry);

}  // namespace eng
