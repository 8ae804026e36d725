// A sound player: holds one clip and a pitch; play starts the clip from its beginning, cutting
// off what the player was playing; stop silences it. Every request is traced with the player's
// name ("efx", "music").
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/io/resources.h"

namespace eng {

class AudioSource : public Component {
public:
    std::string player = "efx";  // the name the trace gives this player
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    std::shared_ptr<AudioClip> clip;

    void Awake() override;
    // Starts the clip from its beginning at the current pitch; an empty clip plays nothing.
    void Play();
    void Stop();
    bool isPlaying() const;

private:
    int playerId_ = -1;
};

}  // namespace eng
