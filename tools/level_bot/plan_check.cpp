#include "plan_check.h"

#include <algorithm>
#include <cstdio>

#include "branching.h"
#include "shot.h"

namespace bot {
namespace {

// A plan whose last shot has not won within 3 s has not won.
constexpr int kDecisionFrames = 180;

std::string at(int frame) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", frame * kFrameSeconds);
    return text;
}

struct Played {
    bool won;
    int fired;
    int winFrame;
    int lostFrame;
    int unfiredTap;  // index + 1 of the first tap that did not fire
};

// Plays the taps in this process until the level is decided. A win counts whenever it comes: a
// tap moved within its window may win a shot sooner, and the taps left then do not matter.
Played play(LevelGame& game, const std::vector<int>& taps, int afterWin) {
    Played p{};
    for (int t : taps) game.tapAt(t);
    size_t next = 0;
    const int last = taps.empty() ? game.frame() : taps.back();
    while (game.frame() < last + kDecisionFrames) {
        const int before = game.shotsLeft();
        game.step();
        // A tap is judged by whether shotsLeft dropped in the step that reached its frame. Taps
        // must be ascending and later than the starting frame: one already passed is never matched
        // and holds up the count of those after it.
        if (next < taps.size() && game.frame() == taps[next]) {
            if (game.shotsLeft() < before) {
                ++p.fired;
            } else if (!p.unfiredTap) {
                p.unfiredTap = static_cast<int>(next) + 1;
            }
            ++next;
        }
        if (game.lost()) {
            p.lostFrame = game.frame();
            return p;
        }
        if (game.won() && game.quiet()) break;
    }
    p.won = game.won() && game.quiet() && !game.lost();
    if (!p.won) return p;
    p.winFrame = game.frame();
    for (int i = 0; i < afterWin; ++i) {
        game.step();
        if (game.lost()) {
            p.won = false;
            p.lostFrame = game.frame();
            return p;
        }
    }
    return p;
}

}  // namespace

PlanResult playPlan(LevelGame& game, Phase phase, const std::vector<int>& taps, int afterWin) {
    SharedRecords<Played> out(1);
    inCopy([&] {
        game.enter(phase);
        out[0] = play(game, taps, afterWin);
        return 0;
    });
    const Played p = out[0];
    PlanResult r;
    r.fired = p.fired;
    r.winFrame = p.winFrame;
    r.levelWon = p.won;
    // The plan as stored: every tap fires, and the win comes from the last one.
    r.won = p.won && !p.unfiredTap && p.fired == static_cast<int>(taps.size());
    if (r.won) return r;
    if (p.unfiredTap)
        r.failure = "tap " + std::to_string(p.unfiredTap) + " at " +
                    at(taps[static_cast<size_t>(p.unfiredTap - 1)]) + " fired no shot";
    else if (p.won)
        r.failure = "won at " + at(p.winFrame) + ", before tap " + std::to_string(p.fired + 1) +
                    " (the plan has taps it does not need)";
    else if (p.lostFrame)
        r.failure = "lost at " + at(p.lostFrame) + (p.winFrame ? " after the win" : "");
    else
        r.failure = "not won " + at(kDecisionFrames) + " after the last tap";
    return r;
}

PlanResult playPlanBothWays(LevelGame& game, const std::vector<int>& taps, int afterWin) {
    PlanResult r;
    bool freshWon = false;
    for (Phase phase : kPhases) {
        r = playPlan(game, phase, taps, afterWin);
        if (phase == Phase::Fresh) freshWon = r.won;
        r.freshWon = freshWon;
        if (!r.won) {
            r.failure = std::string(phaseName(phase)) + ": " + r.failure;
            return r;
        }
    }
    return r;
}

namespace {

// Which frames of [lo, hi] tap `i` may go down in, the other taps kept, for the plan to win in
// `phase`; 1 per winning frame in `wins`.
void markWins(LevelGame& game, Phase phase, const std::vector<int>& taps, size_t i, int lo, int hi,
              bool everyFrame, const SharedRecords<char>& wins) {
    inCopy([&] {
        game.enter(phase);
        for (size_t j = 0; j < i; ++j) game.tapAt(taps[j]);
        for (int f = lo; f <= hi; ++f) {
            game.stepTo(f - 1);
            if (game.lost()) break;
            std::vector<int> moved(taps.begin() + static_cast<std::ptrdiff_t>(i), taps.end());
            moved[0] = f;
            inCopy([&] {
                wins[static_cast<size_t>(f - lo)] = play(game, moved, 0).won;
                return 0;
            });
            if (!everyFrame && f > taps[i] && !wins[static_cast<size_t>(f - lo)]) break;
        }
        return 0;
    });
}

// The window of tap `i` (see measureWindows).
TapWindow measureWindow(LevelGame& game, const std::vector<int>& taps, size_t i, int reach,
                        bool everyFrame, Phases phases) {
    const int tap = taps[i];
    const int earliest = i ? taps[i - 1] + 1 : kFirstPlayableFrame;
    const int latest = i + 1 < taps.size() ? taps[i + 1] - 1 : tap + reach;
    const int lo = std::max(earliest, tap - reach);
    const int hi = std::min(latest, tap + reach);
    if (hi < lo) return TapWindow{1, 0};  // empty: no frame to go down in
    const size_t span = static_cast<size_t>(hi - lo + 1);
    SharedRecords<char> fresh(span), next(span);
    markWins(game, Phase::Fresh, taps, i, lo, hi, everyFrame, fresh);
    if (phases == Phases::Both) markWins(game, Phase::Next, taps, i, lo, hi, everyFrame, next);
    auto wins = [&](int f) {
        const size_t k = static_cast<size_t>(f - lo);
        return fresh[k] && (phases == Phases::FreshOnly || next[k]);
    };
    TapWindow w;
    for (int f = lo, run = 0; f <= hi; ++f) {
        run = wins(f) ? run + 1 : 0;
        if (run > w.bestFrames) {
            w.bestFrames = run;
            w.bestFirst = f - run + 1 - tap;
        }
    }
    if (tap < lo || tap > hi || !wins(tap)) {
        w.early = 1;  // empty
        return w;
    }
    int a = tap, b = tap;
    while (a > lo && wins(a - 1)) --a;
    while (b < hi && wins(b + 1)) ++b;
    w.early = a - tap;
    w.late = b - tap;
    w.openEarly = a == lo && lo == tap - reach && lo > earliest;
    w.openLate = b == hi && hi == tap + reach && hi < latest;
    return w;
}

}  // namespace

std::vector<TapWindow> measureWindows(LevelGame& game, const std::vector<int>& taps, int reach,
                                      bool everyFrame, Phases phases) {
    std::vector<TapWindow> windows;
    for (size_t i = 0; i < taps.size(); ++i)
        windows.push_back(measureWindow(game, taps, i, reach, everyFrame, phases));
    return windows;
}

std::vector<TapWindow> centreTaps(LevelGame& game, std::vector<int>& taps, int reach,
                                  int fairFrames, Phases phases) {
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (size_t i = 0; i < taps.size(); ++i) {
            const TapWindow w = measureWindow(game, taps, i, reach, true, phases);
            int target = taps[i];
            if (w.frames() > 0) target += (w.early + w.late) / 2;
            // A window too narrow to hit: the widest winning run beside it, when the plan wins
            // from there (the runs were measured with the later taps kept).
            if (w.frames() < fairFrames && w.bestFrames > w.frames())
                target = taps[i] + w.bestFirst + (w.bestFrames - 1) / 2;
            if (target == taps[i]) continue;
            taps[i] = target;
            moved = true;
        }
        if (!moved) break;
    }
    return measureWindows(game, taps, reach, false, phases);
}

}  // namespace bot
