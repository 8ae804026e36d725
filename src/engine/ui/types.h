// Registers the interface's component types (Canvas, Image, Text, Button, PointerEvents,
// ScrollView, Mask, Outline) with their scene-file fields.
#pragma once

namespace eng {

class TypeRegistry;

// Called once from registerEngineTypes().
void registerUiTypes(TypeRegistry& registry);

}  // namespace eng
