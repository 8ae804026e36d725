#include "app/game_types.h"

#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "services/sound_manager.h"

namespace {

void registerServices(eng::TypeRegistry& r) {
    r.add<SoundManager>("SoundManager")
        .field("efxSource", &SoundManager::efxSource)
        .field("musicSource", &SoundManager::musicSource)
        .field("lowPitchRange", &SoundManager::lowPitchRange)
        .field("highPitchRange", &SoundManager::highPitchRange);
}

}  // namespace

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerEngineTypes();
    auto& r = eng::TypeRegistry::instance();
    registerServices(r);
}
