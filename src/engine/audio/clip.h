// A decoded sound clip (mono float samples at the clip's own rate) and the WAV loader that makes
// one. Loading needs no audio or video device.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/io/resources.h"

namespace eng {

// Pitches outside this range are clamped: they would make a clip last forever or vanish.
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 64.0f;

// The pitch a player really uses: clamped to [kMinPitch, kMaxPitch], 1 for a non-number.
float effectivePitch(float pitch);

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1

    // Whether there is anything to play.
    bool playable() const { return sampleRate > 0 && !samples.empty(); }
    // Length in seconds at the clip's own speed.
    double seconds() const;
    // Length in seconds when played at `pitch`.
    double secondsAt(float pitch) const { return seconds() / effectivePitch(pitch); }
};

// Reads a WAV file and downmixes it to mono float. On failure returns nullptr and sets `error` to
// "cannot read WAV file '<path>': <reason>".
std::shared_ptr<AudioClip> loadWavFile(const std::string& path, std::string& error);

// Sound clips as resources ("Music/Click" is Music/Click.wav); a broken file raises LoadError.
template <>
struct ResourceKind<AudioClip> {
    static constexpr const char* kind = "sound clip";
    static constexpr const char* extension = ".wav";
    static std::shared_ptr<AudioClip> load(const std::string& file, const std::string& path, Resources&);
};

}  // namespace eng
