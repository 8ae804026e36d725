/*
 * Reads the stored switch and, as a marked effect part wakes, deactivates its object when `calm`
 * differs from that switch.
 */
#include "services/motion.h"

#include "engine/core/engine.h"

namespace {
constexpr const char* kReducedMotion = "ReducedMotion";
}  // namespace

bool reducedMotion(const eng::Engine& engine) {
    return engine.prefs().getInt(kReducedMotion) == 1;
}

void MotionEffect::Awake() {
    if (reducedMotion(engine()) != calm) gameObject().setActive(false);
}
