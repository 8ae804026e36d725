// A small generator of our own for the bot's random plays, so the plays of a seed are the same on
// every platform (the standard library's distributions are not).
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace bot {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A whole number in [lo, hi].
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    // A number in (0, 1).
    double unit() { return (static_cast<double>(next() >> 11) + 0.5) / 9007199254740992.0; }
    // A normal number of mean 0 and deviation 1 (Box and Muller).
    double gaussian() {
        return std::sqrt(-2 * std::log(unit())) * std::cos(2 * std::numbers::pi * unit());
    }

private:
    uint64_t state_;
};

}  // namespace bot
