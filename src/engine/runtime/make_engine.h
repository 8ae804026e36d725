// The engine put together: the frame loop of core with the standard parts every scene expects
// (the interface, physics and sound systems) and every engine component type registered.
#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace eng {

// A new engine with its interface, physics and (silent) sound systems, in that order.
std::unique_ptr<Engine> makeEngine(EngineConfig config = {});

}  // namespace eng
