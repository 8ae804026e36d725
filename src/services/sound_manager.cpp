/*
 * Claims the single `instance` at wake-up and plays clips on two players. The two list requests
 * share one routine that reads the player's preference at each call, while PlaySingle goes
 * straight to the effects player.
 */
#include "services/sound_manager.h"

#include "engine/core/engine.h"

eng::Ref<SoundManager> SoundManager::instance;

SoundManager& SoundManager::of(const eng::Component& user) {
    if (SoundManager* found = instance.get()) return *found;
    // This call does not return, so no reference has to be made up for the missing service.
    user.failNeedsScene("needs a SoundManager in the scene");
}

void SoundManager::Awake() {
    requireField(efxSource, "efxSource");
    requireField(musicSource, "musicSource");
    _Cam = engine().find("Main Camera");
    if (_Cam) _Cam->setParent(nullptr, true);
    // Moved to the top level before dontDestroyOnLoad, so that no parent from the scene can take
    // the service with it.
    gameObject().setParent(nullptr, true);
    if (!instance) {
        instance = this;
    } else if (instance.get() != this) {
        engine().destroy(&gameObject());
    }
    gameObject().dontDestroyOnLoad();
}

// A setting of 0 with an empty list leaves the player as it is; 1 stops it even when there is
// nothing to play.
void SoundManager::request(eng::AudioSource& player, const char* key,
                           const std::vector<std::shared_ptr<eng::AudioClip>>& clips,
                           bool randomPitch) {
    const int setting = engine().prefs().getInt(key);
    if (setting == 0 && !clips.empty()) {
        const int index = engine().random().range(0, static_cast<int>(clips.size()));
        player.pitch = randomPitch ? engine().random().range(lowPitchRange, highPitchRange) : 1.0f;
        player.clip = clips[index];
        player.Play();
    }
    if (setting == 1) player.Stop();
}

void SoundManager::RandomizeSfx(const std::vector<std::shared_ptr<eng::AudioClip>>& clips) {
    request(*efxSource, "Eff", clips, true);
}

void SoundManager::BackgroundMusic(const std::vector<std::shared_ptr<eng::AudioClip>>& clips) {
    request(*musicSource, "Music", clips, false);
}

void SoundManager::PlaySingle(const std::shared_ptr<eng::AudioClip>& clip) {
    efxSource->clip = clip;
    efxSource->Play();
}
