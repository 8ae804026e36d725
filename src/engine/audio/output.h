// Where the sound players' requests go: a device-less output for headless runs and tests, or the
// default SDL audio device.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"

namespace eng {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // A new player id; each player sounds one clip at a time.
    virtual int addPlayer() = 0;
    // Starts `clip` from its beginning on `player`, cutting off what it played; null plays nothing.
    virtual void play(int player, std::shared_ptr<const AudioClip> clip, float pitch, float volume,
                      bool loop) = 0;
    // Silences `player`.
    virtual void stop(int player) = 0;
    // Whether `player` is still sounding its clip.
    virtual bool isPlaying(int player) const = 0;
};

// Plays nothing and opens no device. isPlaying tells whether the clip, at its pitch, would still
// be sounding by the real clock (eng::platform::nowSeconds) since play; a loop plays until stop.
std::unique_ptr<AudioOutput> makeSilentAudioOutput();

// Opens the default audio device (stereo float, 44100 Hz, 1024-frame buffers) and mixes on its
// callback. Returns nullptr and sets `error` when there is no device.
std::unique_ptr<AudioOutput> makeSdlAudioOutput(std::string& error);

// The platform's sound: the SDL device on the desktop; in the browser the page's audio worklet,
// fed by the mixer on the page's thread (page_output.cpp), opened at the first sound.
std::unique_ptr<AudioOutput> makeDeviceAudioOutput(std::string& error);

}  // namespace eng
