/*
 * Loads clips from WAV files and passes a component's play and stop requests to the engine's audio
 * output under a player id. That id comes from Awake, or from Play if none is set yet.
 */
#include "engine/audio_source.h"

#include "engine/engine.h"
#include "engine/load_error.h"

namespace eng {

std::shared_ptr<AudioClip> ResourceKind<AudioClip>::load(const std::string& file,
                                                         const std::string& path, Resources&) {
    std::string error;
    auto clip = loadWavFile(file, error);
    if (!clip) throw LoadError(error);
    clip->name = path;
    return clip;
}

void AudioSource::Awake() { playerId_ = engine().audio().addPlayer(); }

void AudioSource::Play() {
    if (playerId_ < 0) playerId_ = engine().audio().addPlayer();
    // Traced before the output is called, so the trace records the request even if the output then
    // drops it.
    engine().trace().emit("sound", {{"player", player},
                                    {"clip", clip ? clip->name : std::string()},
                                    {"pitch", pitch}});
    engine().audio().play(playerId_, clip, pitch, volume, loop);
}

void AudioSource::Stop() {
    engine().trace().emit("stop", {{"player", player}});
    if (playerId_ >= 0) engine().audio().stop(playerId_);
}

bool AudioSource::isPlaying() const { return playerId_ >= 0 && engine().audio().isPlaying(playerId_); }

}  // namespace eng
