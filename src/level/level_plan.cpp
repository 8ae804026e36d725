/*
 * Looks the plan up by object name; a missing object or component gives null.
 */
#include "level/level_plan.h"

#include "engine/core/engine.h"

const LevelPlan* LevelPlan::of(const eng::Engine& engine) {
    const eng::GameObject* manager = engine.find("GameManager");
    return manager ? manager->getComponent<LevelPlan>() : nullptr;
}
