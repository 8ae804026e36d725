/*
 * Stores the sound switches and brings the running players and the texts in line with the stored
 * preferences.
 */
#include "services/settings.h"

#include <utility>

#include "engine/core/engine.h"
#include "services/lang.h"
#include "services/sound_manager.h"

namespace settings {

void switchAllSound(eng::Engine& engine, bool on) {
    engine.prefs().setInt(kEffects, on ? 0 : 1);
    engine.prefs().setInt(kMusic, on ? 0 : 1);
    // Comes after both writes, since it reads the keys back to decide which players stop.
    stopSwitchedOff(engine);
}

void stopSwitchedOff(eng::Engine& engine) {
    SoundManager* sound = SoundManager::instance.get();
    // Without a sound service nothing can be playing through it.
    if (!sound) return;
    for (auto [key, player] :
         {std::pair{kEffects, sound->efxSource.get()}, std::pair{kMusic, sound->musicSource.get()}})
        if (player && player->isPlaying() && engine.prefs().getInt(key) == 1) player->Stop();
}

void applyLanguage(const eng::Engine& engine) {
    game::Lang::choose(engine.prefs().getInt(kLanguage));
}

}  // namespace settings
