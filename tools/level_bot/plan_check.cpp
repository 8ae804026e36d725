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

// Plays the taps in this process: every tap must fire, then the level must be won.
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
        if (next == taps.size() && game.won() && game.quiet()) break;
    }
    p.won = next == taps.size() && game.won() && game.quiet() && !p.unfiredTap;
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
    r.won = p.won;
    r.fired = p.fired;
    r.winFrame = p.winFrame;
    if (p.won) return r;
    if (p.unfiredTap)
        r.failure = "tap " + std::to_string(p.unfiredTap) + " at " + at(taps[static_cast<size_t>(p.unfiredTap - 1)]) +
                    " fired no shot";
    else if (p.lostFrame)
        r.failure = "lost at " + at(p.lostFrame) + (p.winFrame ? " after the win" : "");
    else
        r.failure = "not won " + at(kDecisionFrames) + " after the last tap";
    return r;
}

std::vector<TapWindow> measureWindows(LevelGame& game, const std::vector<int>& taps, int reach) {
    std::vector<TapWindow> windows;
    SharedRecords<char> wins(static_cast<size_t>(2 * reach + 1));
    for (size_t i = 0; i < taps.size(); ++i) {
        const int tap = taps[i];
        const int earliest = i ? taps[i - 1] + 1 : kFirstPlayableFrame;
        const int latest = i + 1 < taps.size() ? taps[i + 1] - 1 : tap + reach;
        const int lo = std::max(earliest, tap - reach);
        const int hi = std::min(latest, tap + reach);
        for (int k = 0; k < 2 * reach + 1; ++k) wins[static_cast<size_t>(k)] = 0;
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
                if (f > tap && !wins[static_cast<size_t>(f - lo)]) break;
            }
            return 0;
        });
        TapWindow w;
        if (!wins[static_cast<size_t>(tap - lo)]) {
            w.early = 1;  // empty
            windows.push_back(w);
            continue;
        }
        int a = tap, b = tap;
        while (a > lo && wins[static_cast<size_t>(a - 1 - lo)]) --a;
        while (b < hi && wins[static_cast<size_t>(b + 1 - lo)]) ++b;
        w.early = a - tap;
        w.late = b - tap;
        w.openEarly = a == lo && lo == tap - reach && lo > earliest;
        w.openLate = b == hi && hi == tap + reach && hi < latest;
        windows.push_back(w);
    }
    return windows;
}

}  // namespace bot
