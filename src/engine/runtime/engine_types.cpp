/*
 * Hands the one shared TypeRegistry to each subsystem's registration function in turn. A static
 * flag, set before the first registration, makes every later call return at once, so callers need
 * not coordinate.
 */
#include "engine/runtime/engine_types.h"

#include "engine/anim/types.h"
#include "engine/audio/types.h"
#include "engine/core/type_registry.h"
#include "engine/graphics/effects_types.h"
#include "engine/graphics/types.h"
#include "engine/physics/box_collider_3d.h"
#include "engine/physics/types.h"
#include "engine/ui/types.h"

namespace eng {

void registerEngineTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = TypeRegistry::instance();
    registerAudioTypes(r);
    registerUiTypes(r);
    registerGraphicsTypes(r);
    registerAnimationTypes(r);
    registerEffectsTypes(r);
    registerPhysicsTypes(r);
    registerPhysics3dTypes(r);
}

}  // namespace eng
