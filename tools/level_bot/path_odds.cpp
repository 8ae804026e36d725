/*
 * Follows the plan tap by tap: it replays the taps before the current one, tries a shot at each
 * candidate frame, and folds the shares that win or go on into a running sum. The replay and each
 * shot run in nested copies, so outcomes come back through shared records and the caller's game is
 * not advanced.
 */
#include "path_odds.h"

#include <algorithm>
#include <cmath>

#include "branching.h"
#include "shot.h"

namespace bot {

PathOdds measurePathOdds(LevelGame& game, const std::vector<int>& taps, const Timeline& timeline) {
    PathOdds r;
    double reach = 1;       // the chance of having kept to the plan's way so far
    double resolution = 1;  // the odds of one try in each step measured
    for (size_t i = 0; i < taps.size(); ++i) {
        const std::vector<int> choices = timeline.choices(i ? taps[i - 1] : 0);
        std::vector<int> frames = choices;
        // The plan's own tap may not be among the choices, but its outcome is what the others are
        // compared with. It counts as a try, not in the shares.
        frames.push_back(taps[i]);
        std::sort(frames.begin(), frames.end());
        frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
        SharedRecords<ShotOutcome> outcomes(frames.size());
        inCopy([&] {
            game.enter(Phase::Fresh);
            for (size_t j = 0; j < i; ++j) game.tapAt(taps[j]);
            for (size_t k = 0; k < frames.size(); ++k) {
                // Sorted frames let one replay move forward only, each shot branching off it.
                game.stepTo(frames[k] - 1);
                if (game.lost()) break;
                inCopy([&] {
                    outcomes[k] = playShot(game, frames[k]);
                    return 0;
                });
            }
            return 0;
        });
        auto outcomeAt = [&](int f) {
            return outcomes[static_cast<size_t>(std::lower_bound(frames.begin(), frames.end(), f) -
                                                frames.begin())];
        };
        const ShotOutcome planned = outcomeAt(taps[i]);
        int won = 0, followed = 0;
        for (int f : choices) {
            const ShotOutcome o = outcomeAt(f);
            won += o.result == ShotResult::Won;
            followed += (o.result == ShotResult::Crushed || o.result == ShotResult::Missed) &&
                        o.crushedSign == planned.crushedSign;
        }
        const double n = std::max<double>(1, static_cast<double>(choices.size()));
        r.tries += static_cast<int>(frames.size());
        resolution /= n;
        r.win.push_back(won / n);
        r.follow.push_back(followed / n);
        // With w 0.1 then 0.2 and a first q of 0.5, the odds are 0.1 + 0.5 * 0.2 = 0.2.
        r.odds += reach * r.win.back();
        reach *= r.follow.back();
        if (reach == 0) break;
    }
    if (!r.win.empty()) r.singleTapWins = r.win.front();
    // No try won: the odds are below what the tries can tell apart.
    r.bound = r.odds == 0 && !taps.empty();
    // Without a win, steps of 4 and 8 choices give 1/32, so 5.
    r.figure = taps.empty() ? 0 : std::log2(1 / (r.bound ? resolution : r.odds));
    return r;
}

}  // namespace bot
