/*
 * Registers the component types before the engine exists, then builds it from the moved config and
 * gives it ownership of each system, two of which take a reference back to it.
 */
#include "engine/runtime/make_engine.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_system.h"
#include "engine/runtime/engine_types.h"
#include "engine/ui/interface_system.h"

namespace eng {

std::unique_ptr<Engine> makeEngine(EngineConfig config) {
    registerEngineTypes();
    auto engine = std::make_unique<Engine>(std::move(config));
    engine->addSystem(std::make_unique<InterfaceSystem>(*engine));
    engine->addSystem(std::make_unique<PhysicsSystem>(*engine));
    engine->addSystem(std::make_unique<AudioSystem>());
    return engine;
}

}  // namespace eng
