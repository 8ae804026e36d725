// Registers the sound player component type (AudioSource) with its scene-file fields and actions.
#pragma once

namespace eng {

class TypeRegistry;

// Called once from registerEngineTypes().
void registerAudioTypes(TypeRegistry& registry);

}  // namespace eng
