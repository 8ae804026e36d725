// The engine's sound output as a part of the frame loop: where every AudioSource sends its
// requests. It starts silent (headless runs, tests); the window's session hands it the device.
#pragma once

#include <memory>

#include "engine/audio/output.h"
#include "engine/core/system.h"

namespace eng {

class Engine;

class AudioSystem : public System {
public:
    AudioSystem() : output_(makeSilentAudioOutput()) {}
    AudioOutput& output() { return *output_; }
    // Replaces the output (players added so far are the new output's concern from here on).
    void setOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

private:
    std::unique_ptr<AudioOutput> output_;
};

// The engine's sound output; the engine must have an AudioSystem (makeEngine adds one).
AudioOutput& audioOutput(Engine& engine);

}  // namespace eng
