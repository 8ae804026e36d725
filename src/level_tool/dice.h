// A small random generator of our own (splitmix64): the same numbers for a seed in every build,
// which the standard distributions do not promise. The level generator and the level bot's random
// player draw from it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace levels {

class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // A whole number from lo to hi, both included.
    int between(int lo, int hi) {
        return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    // A whole number from 0 to n - 1.
    int below(int n) { return between(0, n - 1); }
    // True `percent` times in a hundred.
    bool chance(int percent) { return below(100) < percent; }
    // One of the entries, each as likely as its weight.
    template <class T>
    const T& weighted(const std::vector<std::pair<T, int>>& entries) {
        int total = 0;
        for (const auto& e : entries) total += e.second;
        int roll = below(total);
        for (const auto& e : entries) {
            if (roll < e.second) return e.first;
            roll -= e.second;
        }
        return entries.back().first;
    }

private:
    uint64_t state_;
};

}  // namespace levels
