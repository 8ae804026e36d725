/*
 * Fetches the output anew per call, since setOutput destroys the old one.
 */
#include "engine/audio/audio_system.h"

#include "engine/core/engine.h"

namespace eng {

AudioOutput& audioOutput(Engine& engine) {
    return engine.system<AudioSystem>()->output();
}

}  // namespace eng
