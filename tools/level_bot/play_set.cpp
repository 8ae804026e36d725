/*
 * Plays many tap lists of one level by walking one game forward for a whole group of plays and
 * splitting the group where its next taps differ. At a split the plays that tap go on in a process
 * copy and the others stay in the current process. A group ends by writing its verdict into
 * records shared with the copies, and playAll reads them once the outermost copy is done. That
 * copy also keeps the caller's game where it was.
 */
#include "play_set.h"

#include <algorithm>

#include "branching.h"

namespace bot {
namespace {

// A play whose shots are all fired is decided within 2.5 s (bullet lifetime, out-of-shots rule).
constexpr int kDecisionFrames = 150;

class PlaySet {
public:
    explicit PlaySet(const std::vector<std::vector<int>>& plays)
        : plays_(plays), ends_(std::max<size_t>(plays.size(), 1)) {}

    // Plays the group `ids` on from `game`, whose plays have all made their first `done` taps.
    void play(LevelGame& game, std::vector<int> ids, size_t done) {
        int idle = 0;
        while (!ids.empty()) {
            if (game.lost()) return decide(ids, 2, game);
            if (game.won() && game.quiet()) return decide(ids, 1, game);
            const int next = game.frame() + 1;
            std::vector<int> tapping, waiting;
            for (int id : ids) {
                // A late tap still goes down: with taps 20 and 20, the first is made in frame 20
                // and the second matches in the next pass, where `next` is 21.
                const auto& plan = plays_[static_cast<size_t>(id)];
                (done < plan.size() && plan[done] <= next ? tapping : waiting).push_back(id);
            }
            if (!tapping.empty()) {
                if (waiting.empty()) {
                    game.tapAt(next);
                    ++done;
                } else {
                    inCopy([&] {
                        game.tapAt(next);
                        play(game, tapping, done + 1);
                        return 0;
                    });
                    // The tap happened only in the copy, so here `done` stays as it was and still
                    // fits the plays that wait.
                    ids = waiting;
                }
            }
            const bool allFired = std::all_of(ids.begin(), ids.end(), [&](int id) {
                return done >= plays_[static_cast<size_t>(id)].size();
            });
            // Plays with fewer taps wait for longer ones in their group: the count starts once the
            // last unfinished play has split off or tapped out.
            idle = allFired ? idle + 1 : 0;
            if (idle > kDecisionFrames) return decide(ids, 2, game);
            game.step();
        }
    }

    std::vector<PlayEnd> ends() const { return ends_.copy(plays_.size()); }

private:
    void decide(const std::vector<int>& ids, char how, const LevelGame& game) {
        const char shots = static_cast<char>(game.shots() - game.shotsLeft());
        for (int id : ids) ends_[static_cast<size_t>(id)] = {how, shots};
    }

    const std::vector<std::vector<int>>& plays_;
    SharedRecords<PlayEnd> ends_;
};

}  // namespace

std::vector<PlayEnd> playAll(LevelGame& game, Phase phase,
                             const std::vector<std::vector<int>>& plays) {
    if (plays.empty()) return {};
    PlaySet set(plays);
    std::vector<int> ids(plays.size());
    for (size_t i = 0; i < plays.size(); ++i) ids[i] = static_cast<int>(i);
    inCopy([&] {
        game.enter(phase);
        set.play(game, ids, 0);
        return 0;
    });
    return set.ends();
}

std::vector<int> inOrder(std::vector<int> taps) {
    std::sort(taps.begin(), taps.end());
    // Each tap is compared with the one already moved, so shifts carry on: 5, 5, 5 becomes 5, 6,
    // 7, and 0, 0 becomes 1, 2.
    for (size_t i = 0; i < taps.size(); ++i) taps[i] = std::max(taps[i], i ? taps[i - 1] + 1 : 1);
    return taps;
}

}  // namespace bot
