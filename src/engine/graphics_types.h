// Registers the drawing and animation component types (SpriteRenderer, Animator) with their
// scene-file fields.
#pragma once

namespace eng {

class TypeRegistry;

// Called once from registerEngineTypes().
void registerGraphicsTypes(TypeRegistry& registry);

}  // namespace eng
