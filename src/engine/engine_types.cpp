/*
 * Registers the engine's types with the shared TypeRegistry, so that their fields and actions can
 * be reached by name; Camera and AudioSource are described here, and the other groups add
 * themselves through their own functions.
 */
#include "engine/engine_types.h"

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/effects_types.h"
#include "engine/graphics_types.h"
#include "engine/physics3d_box_collider.h"
#include "engine/physics_types.h"
#include "engine/type_registry.h"
#include "engine/ui_types.h"

namespace eng {

void registerEngineTypes() {
    // Later calls return at once, so startup code may call this more than once without adding a
    // type twice.
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::instance();
    r.add<Camera>("Camera")
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor);
    r.add<AudioSource>("AudioSource")
        .field("player", &AudioSource::player)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("clip", &AudioSource::clip)
        .action("Play", &AudioSource::Play)
        .action("Stop", &AudioSource::Stop);
    registerUiTypes(r);
    registerGraphicsTypes(r);
    registerEffectsTypes(r);
    registerPhysicsTypes(r);
    registerPhysics3dTypes(r);
}

}  // namespace eng
