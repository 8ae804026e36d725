// The emitting half of a particle system: the clock that says when particles are due (bursts
// and a steady rate, cycle after cycle) and the shapes that say where and which way each starts.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/graphics/particle_settings.h"

namespace eng {

// Where a new particle starts and which way it moves (a unit vector), in the object's local
// units.
struct EmitterSample {
    Vec2 position;
    Vec2 direction;
};

// A random start on the settings' shape.
EmitterSample sampleShape(const ParticleSettings& settings, Random& random);

// The emission schedule: seconds into the current cycle and the part of a particle the rate
// has built up so far.
class EmissionClock {
public:
    // Back to the start of a first cycle.
    void restart();
    // Moves `dt` seconds on; appends, for every particle due meanwhile, how long before the end
    // of the step it was due, up to `room` of them (the system holds no more: the rest are
    // dropped, not kept for later). False once a cycle that does not loop has ended.
    bool advance(const ParticleSettings& settings, float dt, size_t room,
                 std::vector<float>& dueAgo);
    // Seconds into the current cycle.
    float time() const { return time_; }

private:
    float time_ = 0;
    float carry_ = 0;  // the rate's unfinished particle, 0 to 1
};

}  // namespace eng
