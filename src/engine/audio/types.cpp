/*
 * Ties AudioSource's data members and its Play and Stop methods to the text names they are
 * registered under, so changing a string here changes that name.
 */
#include "engine/audio/types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace eng {

void registerAudioTypes(TypeRegistry& registry) {
    registry.add<AudioSource>("AudioSource")
        .field("player", &AudioSource::player)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("clip", &AudioSource::clip)
        .action("Play", &AudioSource::Play)
        .action("Stop", &AudioSource::Stop);
}

}  // namespace eng
