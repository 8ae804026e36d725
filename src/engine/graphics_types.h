// Registers the drawing and animation component types (SpriteRenderer, Animator) with their
// scene-file fields.
#pragma once

#include "engine/field_codec.h"
#include "engine/sprite_renderer.h"

namespace eng {

class TypeRegistry;

// Reads a drawing layer's name ("Background", "Default", "Foreground"); fails on any other.
SortingLayer readSortingLayer(const Json& j, LoadContext& ctx);

// Called once from registerEngineTypes().
void registerGraphicsTypes(TypeRegistry& registry);

}  // namespace eng
