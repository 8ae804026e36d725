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

PlanResult playPlan(LevelGame& game, const std::vector<int>& taps, int afterWin) {
    SharedRecords<Played> out(1);
    inCopy([&] {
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

namespace {

// The window of tap `i` (see measureWindows).
TapWindow measureWindow(LevelGame& game, const std::vector<int>& taps, size_t i, int reach,
                        bool everyFrame) {
    const int tap = taps[i];
    const int earliest = i ? taps[i - 1] + 1 : kFirstPlayableFrame;
    const int latest = i + 1 < taps.size() ? taps[i + 1] - 1 : tap + reach;
    const int lo = std::max(earliest, tap - reach);
    const int hi = std::min(latest, tap + reach);
    SharedRecords<char> wins(static_cast<size_t>(2 * reach + 1));
    inCopy([&] {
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
            if (!everyFrame && f > tap && !wins[static_cast<size_t>(f - lo)]) break;
        }
        return 0;
    });
    TapWindow w;
    for (int f = lo, run = 0; f <= hi; ++f) {
        run = wins[static_cast<size_t>(f - lo)] ? run + 1 : 0;
        if (run > w.bestFrames) {
            w.bestFrames = run;
            w.bestFirst = f - run + 1 - tap;
        }
    }
    if (!wins[static_cast<size_t>(tap - lo)]) {
        w.early = 1;  // empty
        return w;
    }
    int a = tap, b = tap;
    while (a > lo && wins[static_cast<size_t>(a - 1 - lo)]) --a;
    while (b < hi && wins[static_cast<size_t>(b + 1 - lo)]) ++b;
    w.early = a - tap;
    w.late = b - tap;
    w.openEarly = a == lo && lo == tap - reach && lo > earliest;
    w.openLate = b == hi && hi == tap + reach && hi < latest;
    return w;
}

}  // namespace

std::vector<TapWindow> measureWindows(LevelGame& game, const std::vector<int>& taps, int reach,
                                      bool everyFrame) {
    std::vector<TapWindow> windows;
    for (size_t i = 0; i < taps.size(); ++i)
        windows.push_back(measureWindow(game, taps, i, reach, everyFrame));
    return windows;
}

namespace {
int narrowestOf(const std::vector<TapWindow>& windows) {
    int n = 1 << 30;
    for (const TapWindow& w : windows) n = std::min(n, w.frames());
    return windows.empty() ? 0 : n;
}
}  // namespace

std::vector<TapWindow> widenWindows(LevelGame& game, std::vector<int>& taps, int reach) {
    constexpr int kRounds = 3;
    std::vector<TapWindow> windows = measureWindows(game, taps, reach);
    for (int round = 0; round < kRounds; ++round) {
        size_t worst = 0;
        for (size_t i = 1; i < windows.size(); ++i)
            if (windows[i].frames() < windows[worst].frames()) worst = i;
        const TapWindow whole = measureWindow(game, taps, worst, reach, true);
        if (whole.bestFrames <= windows[worst].frames()) break;
        std::vector<int> moved = taps;
        moved[worst] += whole.bestFirst + whole.bestFrames / 2;
        std::vector<TapWindow> after = measureWindows(game, moved, reach);
        if (narrowestOf(after) <= narrowestOf(windows)) break;
        taps = moved;
        windows = after;
    }
    return windows;
}

}  // namespace bot
