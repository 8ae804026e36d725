#include "services/haptics.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/services.h"
#include "services/settings.h"

namespace {
// Milliseconds on, off, on...: a tick for a crush, one firm buzz for a loss, a short beat for a
// win.
struct Pattern {
    const char* name;
    std::vector<int> times;
};
const Pattern& patternOf(Haptic kind) {
    static const Pattern crush{"crush", {15}};
    static const Pattern loss{"loss", {90}};
    static const Pattern win{"win", {30, 60, 30, 60, 60}};
    switch (kind) {
        case Haptic::Crush:
            return crush;
        case Haptic::Loss:
            return loss;
        case Haptic::Win:
            return win;
    }
    return crush;
}
}  // namespace

void vibrateFor(eng::Engine& engine, Haptic kind) {
    if (engine.prefs().getInt(settings::kHapticsOff) == 1) return;
    const Pattern& p = patternOf(kind);
    engine.trace().emit("vibrate", {{"kind", p.name}, {"pattern", p.times}});
    eng::platform::vibrate(p.times);
}
