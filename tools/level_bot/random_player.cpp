/*
 * Draws random tap plans for a level, plays them all and turns the share of wins into a difficulty
 * figure. The plans are drawn before any play starts; one group holding every play then runs in a
 * process copy and splits into further copies where taps diverge. Endings go into shared records,
 * since ordinary memory written in a copy is lost with it, and measureDifficulty counts them after
 * the outermost copy returns.
 */
#include "random_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "branching.h"
#include "level_tool/dice.h"
#include "shot.h"

namespace bot {
namespace {

constexpr int kShortestGap = 12;  // 0.2 s
constexpr int kLongestGap = 72;   // 1.2 s
// Gaps come in steps of 3 frames (0.05 s): finer than a person's timing, and plays that share
// their first taps share their frames (one process copy per divergence).
constexpr int kGapStep = 3;
// A play whose shots are all fired is decided within 2 s (bullet lifetime, out-of-shots rule).
constexpr int kDecisionFrames = 150;

struct PlayResult {
    char decided;  // 1 won, 2 lost
    char shots;    // shots fired when decided
};

class Players {
public:
    Players(int count, int shots, uint64_t seed)
        : taps_(randomPlays(count, shots, seed)), results_(static_cast<size_t>(count)) {}

    // Plays the group `ids` on from `game`, whose plays have all made their first `done` taps.
    void play(LevelGame& game, std::vector<int> ids, size_t done) {
        int idle = 0;
        while (!ids.empty()) {
            // A loss is tested before a win, and a win counts only once the level is quiet, so a
            // loss that shows up while things still move decides the play.
            if (game.lost()) return decide(ids, 2, game.shots() - game.shotsLeft());
            if (game.won() && game.quiet()) return decide(ids, 1, game.shots() - game.shotsLeft());
            const int next = game.frame() + 1;
            std::vector<int> tapping, waiting;
            for (int id : ids) {
                // The match is exact, so a tap must lie ahead of the game's frame when its turn
                // comes. Gaps of at least 12 frames ensure this between taps, since the game
                // advances one frame per pass.
                const auto& plan = taps_[static_cast<size_t>(id)];
                (done < plan.size() && plan[done] == next ? tapping : waiting).push_back(id);
            }
            if (!tapping.empty()) {
                if (waiting.empty()) {
                    game.tapAt(next);
                    ++done;
                } else {
                    // The tapping plays run to their end inside the copy; this process then
                    // carries on with the waiting ones from the same frame, untouched by the tap.
                    inCopy([&] {
                        game.tapAt(next);
                        play(game, tapping, done + 1);
                        return 0;
                    });
                    ids = waiting;
                }
            }
            // Every plan has the same number of taps, so the plays of a group run out of them
            // together.
            const bool allFired = std::all_of(ids.begin(), ids.end(), [&](int id) {
                return done >= taps_[static_cast<size_t>(id)].size();
            });
            idle = allFired ? idle + 1 : 0;
            if (idle > kDecisionFrames) return decide(ids, 2, game.shots() - game.shotsLeft());
            game.step();
        }
    }

    const PlayResult& result(int id) const { return results_[static_cast<size_t>(id)]; }

private:
    void decide(const std::vector<int>& ids, char how, int shots) {
        for (int id : ids) results_[static_cast<size_t>(id)] = {how, static_cast<char>(shots)};
    }

    std::vector<std::vector<int>> taps_;
    SharedRecords<PlayResult> results_;
};

}  // namespace

// One generator serves all plays in turn, so another number of shots shifts the draws of every
// play after the first. A negative player count gives an empty list.
std::vector<std::vector<int>> randomPlays(int players, int shots, uint64_t seed) {
    std::vector<std::vector<int>> plays(static_cast<size_t>(std::max(players, 0)));
    levels::Dice random(seed);
    for (auto& plan : plays) {
        int t = kFirstPlayableFrame - 1;
        // Each gap adds to the last tap. The bounds are 12 / 3 = 4 and 72 / 3 = 24 steps, so a
        // draw of 10 puts the tap 30 frames on.
        for (int k = 0; k < shots; ++k)
            plan.push_back(t += kGapStep *
                                random.between(kShortestGap / kGapStep, kLongestGap / kGapStep));
    }
    return plays;
}

Difficulty measureDifficulty(LevelGame& game, int players, uint64_t seed) {
    Difficulty d;
    d.players = players;
    // Leaves the defaults in place and keeps the divisions by `players` below from dividing by
    // zero.
    if (players < 1) return d;
    Players plays(players, game.shots(), seed);
    std::vector<int> ids(static_cast<size_t>(players));
    for (int i = 0; i < players; ++i) ids[static_cast<size_t>(i)] = i;
    inCopy([&] {
        plays.play(game, ids, 0);
        return 0;
    });
    std::vector<int> shots;
    int lostAtOnce = 0;
    for (int i = 0; i < players; ++i) {
        if (plays.result(i).decided == 1) shots.push_back(plays.result(i).shots);
        lostAtOnce += plays.result(i).decided == 2 && plays.result(i).shots == 1;
    }
    d.firstShotLosses = static_cast<double>(lostAtOnce) / players;
    d.wins = static_cast<int>(shots.size());
    d.share = static_cast<double>(d.wins) / players;
    d.bound = d.wins == 0;
    // With 32 plays, one win gives log2(32) = 5, while no win gives log2(64) = 6, as if half a
    // play had won.
    d.figure = d.bound ? std::log2(2.0 * players) : std::log2(1.0 / d.share);
    if (!shots.empty()) {
        std::sort(shots.begin(), shots.end());
        const size_t n = shots.size();
        // For an even count the two middle values are averaged: wins after 2, 3, 5 and 6 shots
        // give 4.
        d.medianShots = n % 2 ? shots[n / 2] : (shots[n / 2 - 1] + shots[n / 2]) / 2.0;
    }
    return d;
}

}  // namespace bot
