// Emission timing and shapes. A due time is kept to within the frame: particles emitted
// part-way through a frame are moved on by the rest of it, so a low frame rate does not bunch
// them up.
#include "engine/graphics/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr float kShortestCycle = 1e-3f;  // a cycle of 0 seconds would never move on

Vec2 direction(float degrees) {
    return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

}  // namespace

EmitterSample sampleShape(const ParticleSettings& settings, Random& random) {
    switch (settings.shape) {
        case EmitterShape::Point:
            return {{}, direction(random.range(0.0f, 360.0f))};
        case EmitterShape::Circle: {
            const Vec2 out = direction(random.range(0.0f, 360.0f));
            // The square root spreads starts evenly over the disc rather than crowding the centre.
            const float r = settings.emitFromEdge
                                ? settings.radius
                                : settings.radius * std::sqrt(random.range(0.0f, 1.0f));
            return {out * r, out};
        }
        case EmitterShape::Box: {
            const float side = random.range(0, 2) == 0 ? 1.0f : -1.0f;
            const float x = random.range(-0.5f, 0.5f) * settings.boxSize.x;
            const float y = side * random.range(0.0f, 0.5f) * settings.boxSize.y;
            return {{x, y}, {0, side}};
        }
    }
    return {};
}

void EmissionClock::restart() {
    time_ = 0;
    carry_ = 0;
}

bool EmissionClock::advance(const ParticleSettings& settings, float dt, size_t room,
                            std::vector<float>& dueAgo) {
    const float cycle = std::max(settings.duration, kShortestCycle);
    const size_t limit = dueAgo.size() + room;
    auto space = [&] { return dueAgo.size() < limit ? limit - dueAgo.size() : 0; };
    float left = dt;
    while (left > 0) {
        const bool ends = cycle - time_ <= left;
        const float t0 = time_, t1 = ends ? cycle : time_ + left;
        const float step = t1 - t0;
        const float after = left - step;  // what the frame still holds after this step
        for (const ParticleBurst& b : settings.bursts)
            if (b.time >= t0 && (b.time < t1 || (ends && b.time <= t1)))
                dueAgo.insert(dueAgo.end(),
                              std::min(static_cast<size_t>(std::max(b.count, 0)), space()),
                              t1 - b.time + after);
        if (settings.rate > 0) {
            carry_ += settings.rate * step;
            // Whole particles counted, not subtracted one by one: a huge carry would not shrink.
            const float whole = std::floor(carry_);
            const size_t kept = static_cast<size_t>(std::min(whole, static_cast<float>(space())));
            for (size_t k = 1; k <= kept; ++k)
                dueAgo.push_back((carry_ - static_cast<float>(k)) / settings.rate + after);
            carry_ -= whole;
        }
        left = after;
        time_ = t1;
        if (!ends) break;
        if (!settings.looping) return false;
        time_ = 0;
    }
    return true;
}

}  // namespace eng
