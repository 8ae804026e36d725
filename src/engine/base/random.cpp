// Ranges drawn from the counted generator, and putting it back to a recorded state.
#include "engine/base/random.h"

namespace eng {

int Random::range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(generator_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Draw on a fine integer grid so both ends can come up.
    constexpr uint32_t steps = 1u << 24;
    const uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(generator_);
    if (k == steps) return b;
    return a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps));
}

void Random::restore(uint64_t seed, uint64_t drawn) {
    seed_ = seed;
    generator_.engine.seed(seed);
    generator_.engine.discard(drawn);
    generator_.drawn = drawn;
}

}  // namespace eng
