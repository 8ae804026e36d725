// The one sound service: an effects player and a music player, reached through `instance`.
// It plays one clip picked at random from the caller's list, effects at a slightly random pitch;
// the preference keys "Eff" and "Music" switch the two players (0 on, 1 off). The first service
// to wake lives on across scene loads; copies in later scenes remove themselves.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

class SoundManager : public eng::Component {
public:
    eng::Ref<eng::AudioSource> efxSource;
    eng::Ref<eng::AudioSource> musicSource;
    static eng::Ref<SoundManager> instance;
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;
    eng::ObjectRef _Cam;

    void Awake() override;
    // The service, for a component that needs one; a scene without one is malformed, and `user`
    // says so with a load error.
    static SoundManager& of(const eng::Component& user);
    // Effects request: one clip of the list at a random pitch, while "Eff" reads 0.
    void RandomizeSfx(const std::vector<std::shared_ptr<eng::AudioClip>>& clips);
    // Music request: one clip of the list at pitch 1, while "Music" reads 0.
    void BackgroundMusic(const std::vector<std::shared_ptr<eng::AudioClip>>& clips);
    // Plays one clip on the effects player, looking at no key and keeping the pitch.
    void PlaySingle(const std::shared_ptr<eng::AudioClip>& clip);

private:
    void request(eng::AudioSource& player, const char* key,
                 const std::vector<std::shared_ptr<eng::AudioClip>>& clips, bool randomPitch);
};
