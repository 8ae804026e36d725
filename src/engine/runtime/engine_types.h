// Registers the engine's own component types with their scene-file fields.
#pragma once

namespace eng {

// Safe to call more than once.
void registerEngineTypes();

}  // namespace eng
