/*
 * Passes a source's play and stop requests to the engine's audio output under its player id,
 * tracing each one first.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/base/load_error.h"
#include "engine/core/engine.h"

namespace eng {

std::shared_ptr<AudioClip> ResourceKind<AudioClip>::load(const std::string& file,
                                                         const std::string& path, Resources&) {
    std::string error;
    auto clip = readClipHeader(file, error);
    if (!clip) throw LoadError(error);
    // The header reader names a clip by its file's stem; the resource path replaces that, so
    // traces tell same-named files apart.
    clip->name = path;
    return clip;
}

void AudioSource::Awake() {
    playerId_ = audioOutput(engine()).addPlayer();
}

void AudioSource::Play() {
    // The outputs ignore player -1, so a source played before Awake gets its id here.
    if (playerId_ < 0) playerId_ = audioOutput(engine()).addPlayer();
    engine().trace().emit(
        "sound",
        {{"player", player}, {"clip", clip ? clip->name : std::string()}, {"pitch", pitch}});
    audioOutput(engine()).play(playerId_, clip, pitch, volume, loop);
}

void AudioSource::Stop() {
    engine().trace().emit("stop", {{"player", player}});
    if (playerId_ >= 0) audioOutput(engine()).stop(playerId_);
}

bool AudioSource::isPlaying() const {
    return playerId_ >= 0 && audioOutput(engine()).isPlaying(playerId_);
}

}  // namespace eng
