// A sound clip (mono float samples at the clip's own rate) and the WAV and Ogg Vorbis loaders that
// make one.
// Loading needs no audio or video device. A clip loaded as a resource is read from its file's
// header alone (its rate and length) and decodes its samples when a device first plays it:
// headless runs, which only record what plays and for how long, decode nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/io/resources.h"

namespace eng {

// Pitches outside this range are clamped: they would make a clip last forever or vanish.
constexpr float kMinPitch = 1.0f / 64.0f;
constexpr float kMaxPitch = 64.0f;
// The most a sound file may hold: far beyond any clip of ours (the longest lasts a few seconds),
// a minute of stereo at 96 kHz.
constexpr std::size_t kMostSoundFileBytes = 32 * 1024 * 1024;

// The pitch a player really uses: clamped to [kMinPitch, kMaxPitch], 1 for a non-number.
float effectivePitch(float pitch);

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // Mono, -1..1. Filled by decode() for a clip read from its header; decoding is done once, on
    // the main thread, before a device's mixer (on its own thread) reads them.
    mutable std::vector<float> samples;
    size_t frames = 0;         // its length in samples before they are decoded
    mutable std::string file;  // where its samples are still to be decoded from; empty once tried

    // Whether there is anything to play.
    bool playable() const { return sampleRate > 0 && length() > 0; }
    // Its length in samples.
    size_t length() const { return samples.empty() ? frames : samples.size(); }
    // Decodes the samples of a clip read from its header (nothing to do for others). Returns false,
    // with `error` set, when the file's samples cannot be read; the clip then plays silence.
    bool decode(std::string& error) const;
    // Length in seconds at the clip's own speed.
    double seconds() const;
    // Length in seconds when played at `pitch`.
    double secondsAt(float pitch) const { return seconds() / effectivePitch(pitch); }
};

// Reads a WAV file and downmixes it to mono float. On failure returns nullptr and sets `error` to
// "cannot read WAV file '<path>': <reason>".
std::shared_ptr<AudioClip> loadWavFile(const std::string& path, std::string& error);
// Reads a WAV file's header only: rate and length of plain PCM or float samples, whose decoding
// waits for decode() (other encodings are decoded at once). Fails as loadWavFile does, also for a
// file too short for the samples its header announces.
std::shared_ptr<AudioClip> readWavHeader(const std::string& path, std::string& error);

// Reads an Ogg Vorbis file (every channel averaged into one). On failure returns nullptr and sets
// `error` to "cannot read Ogg Vorbis file '<path>': <reason>".
std::shared_ptr<AudioClip> loadOggFile(const std::string& path, std::string& error);
// Reads an Ogg Vorbis file's header only: its rate and exact length; decode() decodes it.
std::shared_ptr<AudioClip> readOggHeader(const std::string& path, std::string& error);

// The header reader for the file's ending: Ogg Vorbis for ".ogg", WAV for anything else.
std::shared_ptr<AudioClip> readClipHeader(const std::string& path, std::string& error);

// Sound clips as resources ("Music/Click" is Music/Click.wav, else Music/Click.ogg: the browser's
// page ships its sounds compressed); a broken file raises LoadError.
template <>
struct ResourceKind<AudioClip> {
    static constexpr const char* kind = "sound clip";
    static constexpr const char* extension = ".wav";
    static constexpr const char* alternative = ".ogg";
    static std::shared_ptr<AudioClip> load(const std::string& file, const std::string& path,
                                           Resources&);
};

}  // namespace eng
