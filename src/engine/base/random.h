// The run's one random generator, seeded once (--seed) so that a headless run repeats exactly. It
// counts the numbers it has given, so that its state is two numbers (the seed and the count): a
// recorded play keeps them and is played again from the same state.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 0) : generator_(seed), seed_(seed) {}
    void seed(uint64_t seed) { restore(seed, 0); }
    // A whole number in [a, b); a when the range is empty.
    int range(int a, int b);
    // A number in [a, b], both ends included.
    float range(float a, float b);

    // The seed and how many numbers the generator has given since: its whole state.
    uint64_t seedValue() const { return seed_; }
    uint64_t drawn() const { return generator_.drawn; }
    // Puts the generator where it was after `drawn` numbers from `seed`.
    void restore(uint64_t seed, uint64_t drawn);

private:
    // The standard generator, counting its numbers.
    struct Counted {
        using result_type = std::mt19937_64::result_type;
        static constexpr result_type min() { return std::mt19937_64::min(); }
        static constexpr result_type max() { return std::mt19937_64::max(); }
        explicit Counted(uint64_t seed) : engine(seed) {}
        result_type operator()() {
            ++drawn;
            return engine();
        }
        std::mt19937_64 engine;
        uint64_t drawn = 0;
    };
    Counted generator_;
    uint64_t seed_;
};

}  // namespace eng
