// Scripted taps: due times, points on the screen or on interface objects, downs and ups.
#include "engine/ui/scripted_taps.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout.h"

namespace eng {
namespace {
// Real time is a sum of frame times; a tap at 0.05 s must not slip a frame because 3 × 1/60
// came out a hair short.
constexpr double kTimeTolerance = 1e-9;
}  // namespace

ScriptedTaps::ScriptedTaps(Engine& engine, std::vector<ScriptedTap> taps)
    : engine_(engine), taps_(std::move(taps)) {
    std::stable_sort(taps_.begin(), taps_.end(),
                     [](const ScriptedTap& a, const ScriptedTap& b) { return a.time < b.time; });
}

void ScriptedTaps::add(const ScriptedTap& tap) {
    const auto at = std::upper_bound(
        taps_.begin() + static_cast<std::ptrdiff_t>(next_), taps_.end(), tap,
        [](const ScriptedTap& a, const ScriptedTap& b) { return a.time < b.time; });
    taps_.insert(at, tap);
}

void ScriptedTaps::readInput() {
    PointerInput& input = pointerInput(engine_);
    for (const Lift& lift : lifts_) input.up(lift.position, lift.pointerId);
    lifts_.clear();
    while (next_ < taps_.size() && engine_.realTime() + kTimeTolerance >= taps_[next_].time) {
        const ScriptedTap& tap = taps_[next_++];
        const std::optional<Vec2> point = pointOf(tap);
        if (!point) continue;
        // Where a press went, in pixels, so a reader of the trace can tap the same spot.
        if (!tap.object.empty())
            engine_.trace().emit("press", {{"object", tap.object}, {"at", {point->x, point->y}}});
        const int id = freePointerId();
        input.down(*point, id);
        lifts_.push_back({*point, id});
    }
}

std::optional<Vec2> ScriptedTaps::pointOf(const ScriptedTap& tap) const {
    if (tap.object.empty())
        return Vec2{static_cast<float>(tap.x * engine_.screenWidth()),
                    static_cast<float>(tap.y * engine_.screenHeight())};
    const GameObject* object = findInterfaceObject(engine_, tap.object);
    if (!object) {
        std::fprintf(stderr, "press at %g s: no active interface object named '%s'; skipped\n",
                     tap.time, tap.object.c_str());
        return std::nullopt;
    }
    return screenRect(*object).center();
}

// Fingers down at the same time need their own ids; a lone tap is always pointer 0.
int ScriptedTaps::freePointerId() const {
    int id = 0;
    while (std::any_of(lifts_.begin(), lifts_.end(),
                       [id](const Lift& l) { return l.pointerId == id; }))
        ++id;
    return id;
}

}  // namespace eng
