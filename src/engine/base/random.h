// The run's one random generator, seeded once (--seed) so that a headless run repeats exactly.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0) : generator_(seed) {}
    void seed(uint64_t seed) { generator_.seed(seed); }
    // A whole number in [a, b); a when the range is empty.
    int range(int a, int b);
    // A number in [a, b], both ends included.
    float range(float a, float b);

private:
    std::mt19937_64 generator_;
};

}  // namespace eng
