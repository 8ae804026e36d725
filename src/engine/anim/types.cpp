/*
 * Registers Animator so that assigning its "animations" field goes through setAnimations and
 * starts the default state.
 */
#include "engine/anim/types.h"

#include "engine/anim/animator.h"
#include "engine/core/type_registry.h"

namespace eng {

void registerAnimationTypes(TypeRegistry& registry) {
    registry.add<Animator>("Animator").setter("animations", &Animator::setAnimations);
}

}  // namespace eng
