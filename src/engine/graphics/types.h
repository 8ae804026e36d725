// Registers the sprite drawing and camera component types (SpriteRenderer, Camera) with their
// scene-file fields.
#pragma once

#include "engine/core/field_codec.h"
#include "engine/graphics/sprite_renderer.h"

namespace eng {

class TypeRegistry;

// Reads a drawing layer's name ("Background", "Default", "Foreground"); fails on any other.
SortingLayer readSortingLayer(const Json& j, LoadContext& ctx);

// Called once from registerEngineTypes().
void registerGraphicsTypes(TypeRegistry& registry);

}  // namespace eng
