#include "random_player.h"

#include <algorithm>
#include <cmath>

#include "level_tool/dice.h"
#include "play_set.h"

namespace bot {
namespace {
constexpr int kShortestGap = 12;  // 0.2 s
constexpr int kLongestGap = 72;   // 1.2 s: the least reach of the first tap and of the gaps
}  // namespace

Timeline Timeline::spanning(const std::vector<int>& taps) {
    Timeline t;
    const int start = kFirstPlayableFrame - 1;
    t.firstFrom = start + kShortestGap;
    t.firstTo = std::max(start + kLongestGap, taps.empty() ? 0 : taps.back());
    t.gapFrom = kShortestGap;
    t.gapTo = kLongestGap;
    for (size_t i = 1; i < taps.size(); ++i) t.gapTo = std::max(t.gapTo, taps[i] - taps[i - 1]);
    return t;
}

std::vector<int> Timeline::choices(int previous) const {
    std::vector<int> out;
    const int from = previous ? previous + gapFrom : firstFrom;
    const int to = previous ? previous + gapTo : firstTo;
    for (int f = from; f <= to; f += kStep) out.push_back(f);
    return out;
}

std::vector<std::vector<int>> randomPlays(int players, int shots, const Timeline& timeline,
                                          uint64_t seed) {
    std::vector<std::vector<int>> plays(static_cast<size_t>(std::max(players, 0)));
    levels::Dice random(seed);
    const int firstSteps = (timeline.firstTo - timeline.firstFrom) / Timeline::kStep;
    const int gapSteps = (timeline.gapTo - timeline.gapFrom) / Timeline::kStep;
    for (auto& plan : plays) {
        int t = timeline.firstFrom + Timeline::kStep * random.between(0, firstSteps);
        plan.push_back(t);
        for (int k = 1; k < shots; ++k)
            plan.push_back(t += timeline.gapFrom + Timeline::kStep * random.between(0, gapSteps));
    }
    return plays;
}

Difficulty measureDifficulty(LevelGame& game, int players, const Timeline& timeline,
                             uint64_t seed) {
    Difficulty d;
    d.players = players;
    d.timeline = timeline;
    if (players < 1) return d;
    const std::vector<PlayEnd> ends =
        playAll(game, Phase::Fresh, randomPlays(players, game.shots(), timeline, seed));
    std::vector<int> shots;
    int lostAtOnce = 0;
    for (const PlayEnd& e : ends) {
        if (e.won()) shots.push_back(e.shots);
        lostAtOnce += e.decided == 2 && e.shots == 1;
    }
    d.firstShotLosses = static_cast<double>(lostAtOnce) / players;
    d.wins = static_cast<int>(shots.size());
    d.share = static_cast<double>(d.wins) / players;
    d.bound = d.wins == 0;
    d.figure = d.bound ? std::log2(2.0 * players) : std::log2(1.0 / d.share);
    if (!shots.empty()) {
        std::sort(shots.begin(), shots.end());
        const size_t n = shots.size();
        d.medianShots = n % 2 ? shots[n / 2] : (shots[n / 2 - 1] + shots[n / 2]) / 2.0;
    }
    return d;
}

}  // namespace bot
