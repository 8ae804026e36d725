#include "execution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "level_tool/dice.h"
#include "play_set.h"

namespace bot {
namespace {

// A normal number of mean 0 and deviation 1 (Box and Muller) from the dice's uniform numbers.
double gaussian(levels::Dice& dice) {
    auto unit = [&] { return (static_cast<double>(dice.next() >> 11) + 0.5) / 9007199254740992.0; };
    const double u = unit();
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * unit());
}

// The plays of `taps` (frames) with each tap moved by Gaussian noise of `sigma` seconds.
std::vector<std::vector<int>> noisyPlays(const std::vector<int>& taps, double sigma, int plays,
                                         uint64_t seed) {
    levels::Dice random(seed ^ static_cast<uint64_t>(sigma * 1e6));
    std::vector<std::vector<int>> out(static_cast<size_t>(std::max(plays, 0)));
    for (auto& play : out) {
        for (int t : taps) play.push_back(tapFrame(tapTime(t) + sigma * gaussian(random)));
        play = inOrder(play);
    }
    return out;
}

}  // namespace

double Execution::margin() const {
    if (plays == 0) return 1;
    const double p = share();
    // A share of 0 or 1 still has an interval: the rule of three.
    return std::max(1.96 * std::sqrt(p * (1 - p) / plays), 3.0 / plays);
}

Execution measureExecution(LevelGame& game, const std::vector<int>& taps, double sigma, int plays,
                           uint64_t seed) {
    Execution e;
    e.sigma = sigma;
    if (taps.empty() || plays < 1) return e;
    const auto all = noisyPlays(taps, sigma, plays, seed);
    const auto half = all.begin() + static_cast<std::ptrdiff_t>(all.size() / 2);
    const std::vector<std::vector<int>> parts[] = {{all.begin(), half}, {half, all.end()}};
    for (size_t k = 0; k < 2; ++k)
        for (const PlayEnd& end : playAll(game, kPhases[k], parts[k])) {
            ++e.plays;
            e.wins += end.won();
        }
    return e;
}

}  // namespace bot
