#include "joint_window.h"

#include <algorithm>

#include "level_tool/dice.h"
#include "play_set.h"

namespace bot {
namespace {

// Plans of more taps than this take a seeded sample of the combinations.
constexpr size_t kMostCombinations = 2187;  // 3^7

// The plays of a shift of s frames: every tap s early, on time or s late.
std::vector<std::vector<int>> shifted(const std::vector<int>& taps, int s) {
    size_t all = 1;
    for (size_t i = 0; i < taps.size() && all <= kMostCombinations; ++i) all *= 3;
    std::vector<std::vector<int>> plays;
    levels::Dice random(static_cast<uint64_t>(s));
    const size_t count = std::min(all, kMostCombinations);
    for (size_t k = 0; k < count; ++k) {
        std::vector<int> play = taps;
        size_t code = k;
        for (int& t : play) {
            const int way =
                all <= kMostCombinations ? static_cast<int>(code % 3) - 1 : random.between(-1, 1);
            t += way * s;
            code /= 3;
        }
        plays.push_back(inOrder(play));
    }
    return plays;
}

}  // namespace

JointWindow measureJointWindow(LevelGame& game, const std::vector<int>& taps, int most) {
    JointWindow w;
    if (taps.empty()) return w;
    for (int s = 1; s <= most; ++s) {
        const auto plays = shifted(taps, s);
        bool all = true;
        for (Phase phase : kPhases) {
            const std::vector<PlayEnd> ends = playAll(game, phase, plays);
            w.plays += static_cast<int>(ends.size());
            all = all &&
                  std::all_of(ends.begin(), ends.end(), [](const PlayEnd& e) { return e.won(); });
            if (!all) break;
        }
        if (!all) return w;
        w.frames = s;
    }
    w.open = true;
    return w;
}

}  // namespace bot
