// The sound mixer: plays clips on numbered players into an interleaved stereo float buffer (both
// channels carry the same signal). It knows no device, so the SDL callback and tests share it.
// Cut-off and stopped sounds fade out over kFadeSeconds instead of jumping to zero, new sounds
// fade in over the same time, and a limiter keeps the sum of all players inside [-1, 1].
// Players are just numbers: sounds live in a fixed pool of voices, so the mixer never allocates
// while mixing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/clip.h"

namespace eng {

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kVoices = 48;             // sounds audible at once, fades included
    static constexpr double kFadeSeconds = 0.005;  // fade in and out length

    explicit AudioMixer(int outputRate);

    int outputRate() const { return outputRate_; }
    // The number of frames a fade takes at the output rate.
    int fadeFrames() const { return fadeFrames_; }

    // A new player id.
    int addPlayer() { return nextPlayer_++; }
    // Starts `clip` from its beginning on `player`, fading out what the player was playing; a null
    // clip only stops the player. The mixer keeps the clip alive while it sounds.
    void play(int player, std::shared_ptr<const AudioClip> clip, float pitch, float volume,
              bool loop);
    // The same for a clip the caller keeps alive; the audio thread uses it so that it never frees
    // a clip.
    void playBorrowed(int player, const AudioClip* clip, float pitch, float volume, bool loop);
    // Fades out what `player` is playing.
    void stop(int player);
    // Whether `player` has a sound that is not fading out.
    bool isPlaying(int player) const;
    // The player whose sound is in voice `voice` (0..kVoices-1), or -1 if it is free or fading.
    int voiceOwner(int voice) const;

    // Writes `frames` interleaved stereo frames of the mix into `out`.
    void mix(float* out, int frames);

private:
    struct Voice {
        const AudioClip* clip = nullptr;
        std::shared_ptr<const AudioClip> hold;  // set only by play(); empty on the audio thread
        int player = -1;
        bool loop = false;
        bool releasing = false;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output frame
        float volume = 1;
        float gain = 0;  // fade envelope, 0..1
        uint64_t started = 0;
    };

    Voice* start(int player, const AudioClip* clip, float pitch, float volume, bool loop);
    Voice& freeVoice();
    float nextSample(Voice& v);
    float limit(float x);

    int outputRate_;
    int fadeFrames_;
    float fadeStep_;
    int nextPlayer_ = 0;
    uint64_t startCount_ = 0;
    std::array<Voice, kVoices> voices_{};
    float limiterGain_ = 1;
    float limiterAttack_;
    float limiterRelease_;
};

}  // namespace eng
