// Depth-first search over states of the level, each state a process that branches copies to try
// taps and to follow windows.
#include "plan_search.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "branching.h"
#include "engine/platform/services.h"
#include "shot.h"

namespace bot {
namespace {

constexpr int kMaxTaps = 100;
constexpr int kLongestLead = 30;
// The same balls crushed by another way (another order, another moment) usually leads on alike:
// a set of crushed balls is followed this many times at most.
constexpr int kRevisits = 2;
constexpr size_t kSeenSlots = 8192;
constexpr int kFound = 1;
constexpr int kNotFound = 0;

struct Try {
    int frame;
    ShotOutcome outcome;
};

// A run of tried frames that end alike.
struct Window {
    int first, last;  // tried frames
    ShotOutcome outcome;
    int width(int step) const { return last - first + step; }
    // Where the plan taps: the middle, but no later than half a second in, so a plan does not
    // idle through a long window (a person taps once the moment has come).
    int tap() const { return first + std::min((last - first) / 2, kLongestLead); }
};

// What every copy shares: the tries of the current scan, the answer, counters.
struct Shared {
    int states;
    int tries;
    int scanned;  // tries of the current scan
    int answerLength;
    int answer[kMaxTaps];
    int fallbackLength;  // a plan through a window narrower than fair, kept in case nothing better
                         // is found
    int fallback[kMaxTaps];
    int fallbackWidth;  // the estimated width of its winning window
    double deadline;    // the search stops looking at new states after this (platform seconds)
    // Crushed sets followed so far (open addressing on their signature) and how often.
    uint64_t seenSign[kSeenSlots];
    int seenCount[kSeenSlots];

    // How often the crushed set `sign` was followed; with `count`, one more time.
    int followed(uint64_t sign, bool count) {
        size_t i = static_cast<size_t>(sign % kSeenSlots);
        for (size_t probe = 0; probe < kSeenSlots; ++probe, i = (i + 1) % kSeenSlots) {
            if (seenCount[i] == 0 || seenSign[i] == sign) {
                if (count) {
                    seenSign[i] = sign;
                    ++seenCount[i];
                }
                return seenCount[i] - (count ? 1 : 0);
            }
        }
        return 0;  // full: nothing is pruned
    }
};

class Search {
public:
    Search(const SearchSettings& settings)
        : settings_(settings),
          tries_(static_cast<size_t>(settings.horizonFrames / settings.scanStep + 2)),
          shared_(1) {}

    SearchResult run(LevelGame& game) {
        shared_[0].deadline = eng::platform::nowSeconds() + settings_.secondsBudget;
        const int status = inCopy([&] {
            game.stepTo(kFirstPlayableFrame - 1);
            return node(game, {});
        });
        SearchResult r;
        const Shared& s = shared_[0];
        r.states = s.states;
        r.tries = s.tries;
        r.exhausted = status != kFound && (s.states >= settings_.nodeBudget ||
                                           eng::platform::nowSeconds() > s.deadline);
        if (status == kFound) {
            r.found = true;
            r.taps.assign(s.answer, s.answer + s.answerLength);
        } else if (s.fallbackLength > 0) {
            r.found = true;
            r.taps.assign(s.fallback, s.fallback + s.fallbackLength);
        }
        return r;
    }

private:
    // Searches on from the state `game` is in, after the taps `plan`.
    int node(LevelGame& game, const std::vector<int>& plan) {
        Shared& s = shared_[0];
        if (outOfBudget()) return kNotFound;
        ++s.states;
        const int shotsLeft = game.shotsLeft();
        if (shotsLeft < 1 || static_cast<int>(plan.size()) >= kMaxTaps) return kNotFound;
        const int from = plan.empty()
                             ? std::max(game.frame() + 1, kFirstPlayableFrame)
                             : std::max(game.frame() + 1, plan.back() + settings_.minGapFrames);
        const std::vector<Window> windows = scan(game, from, from + settings_.horizonFrames);
        if (settings_.verbose) describe(game, plan, windows);

        // A win ends the search; the widest win is the fairest last shot.
        const Window* bestWin = nullptr;
        for (const Window& w : windows)
            if (w.outcome.result == ShotResult::Won &&
                (!bestWin || w.width(settings_.scanStep) > bestWin->width(settings_.scanStep)))
                bestWin = &w;
        if (bestWin) {
            std::vector<int> taps = plan;
            taps.push_back(bestWin->tap());
            if (bestWin->width(settings_.scanStep) >= settings_.wantedFrames) {
                store(taps, s.answer, s.answerLength);
                return kFound;
            }
            if (s.fallbackLength == 0 || bestWin->width(settings_.scanStep) > s.fallbackWidth) {
                store(taps, s.fallback, s.fallbackLength);
                s.fallbackWidth = bestWin->width(settings_.scanStep);
            }
        }
        if (shotsLeft < 2) return kNotFound;

        // Otherwise follow the windows that crushed something, each outcome once.
        std::vector<const Window*> follow;
        for (const Window& w : windows)
            if (w.outcome.result == ShotResult::Crushed || w.outcome.result == ShotResult::Missed)
                follow.push_back(&w);
        // Wide enough first, then fewest walls left in the way (the shot that opens the way out),
        // then the widest.
        std::stable_sort(follow.begin(), follow.end(), [&](const Window* a, const Window* b) {
            const bool wideA = a->width(settings_.scanStep) >= settings_.wantedFrames;
            const bool wideB = b->width(settings_.scanStep) >= settings_.wantedFrames;
            if (wideA != wideB) return wideA;
            if (a->outcome.wallsInTheWay != b->outcome.wallsInTheWay)
                return a->outcome.wallsInTheWay < b->outcome.wallsInTheWay;
            return a->width(settings_.scanStep) > b->width(settings_.scanStep);
        });
        std::vector<uint64_t> followed;
        int branches = 0;
        for (const Window* w : follow) {
            if (branches >= settings_.branching) break;
            if (std::find(followed.begin(), followed.end(), w->outcome.crushedSign) !=
                followed.end())
                continue;
            followed.push_back(w->outcome.crushedSign);
            if (s.followed(w->outcome.crushedSign, true) >= kRevisits) continue;
            ++branches;
            const int tap = w->tap();
            const int status = inCopy([&] {
                const ShotOutcome o = playShot(game, tap);
                if (o.result != ShotResult::Crushed && o.result != ShotResult::Missed)
                    return kNotFound;
                std::vector<int> taps = plan;
                taps.push_back(tap);
                return node(game, taps);
            });
            if (status == kFound) return kFound;
            if (outOfBudget()) break;
        }
        return kNotFound;
    }

    // Tries taps at every scan step in [from, to) from this state, in a copy that walks forward
    // (this state stays where it is for the windows to be followed).
    std::vector<Window> scan(LevelGame& game, int from, int to) {
        int count = 0;
        for (int f = from; f < to; f += settings_.scanStep) ++count;
        count = std::min<int>(count, static_cast<int>(tries_.size()));
        shared_[0].scanned = 0;
        inCopy([&] {
            int winRun = 0;
            bool wideWinSeen = false;
            for (int i = 0; i < count; ++i) {
                const int f = from + i * settings_.scanStep;
                game.stepTo(f - 1);
                if (game.lost() || game.won()) break;
                inCopy([&] {
                    tries_[static_cast<size_t>(i)] = {f, playShot(game, f)};
                    return 0;
                });
                ++shared_[0].tries;
                // A wide win seen whole is as good as the search needs: stop there.
                const bool won = tries_[static_cast<size_t>(i)].outcome.result == ShotResult::Won;
                winRun = won ? winRun + 1 : 0;
                shared_[0].scanned = i + 1;
                if (!won && wideWinSeen) break;
                if (winRun * settings_.scanStep >= settings_.wantedFrames) wideWinSeen = true;
            }
            return 0;
        });
        const std::vector<Try> tries = tries_.copy(static_cast<size_t>(shared_[0].scanned));
        std::vector<Window> windows;
        for (const Try& t : tries) {
            const bool same = !windows.empty() &&
                              windows.back().outcome.result == t.outcome.result &&
                              windows.back().outcome.crushedSign == t.outcome.crushedSign &&
                              windows.back().last + settings_.scanStep == t.frame;
            if (same) {
                windows.back().last = t.frame;
            } else {
                windows.push_back({t.frame, t.frame, t.outcome});
            }
        }
        return windows;
    }

    // One line per state: the taps so far, then each window of tries as tap times (seconds) and
    // what they do, so a designer sees where a level can be won, lost or opened.
    void describe(const LevelGame& game, const std::vector<int>& plan,
                  const std::vector<Window>& windows) const {
        std::string line = "after taps [";
        char text[96];
        for (size_t i = 0; i < plan.size(); ++i) {
            std::snprintf(text, sizeof text, "%s%.3f", i ? " " : "", tapTime(plan[i]));
            line += text;
        }
        line += "]:";
        for (const Window& w : windows) {
            if (w.outcome.result == ShotResult::NotFired) continue;
            std::snprintf(text, sizeof text, "  %.2f-%.2f %s", tapTime(w.first), tapTime(w.last),
                          resultName(w.outcome.result));
            line += text;
            if (w.outcome.result == ShotResult::Crushed || w.outcome.result == ShotResult::Missed) {
                if (w.outcome.firstCrushed >= 0)
                    line += " " + game.ballName(static_cast<size_t>(w.outcome.firstCrushed));
                std::snprintf(text, sizeof text, " (%d crushed, %d walls in the way)",
                              w.outcome.crushedCount, w.outcome.wallsInTheWay);
                line += text;
            }
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }

    bool outOfBudget() const {
        const Shared& s = shared_[0];
        return s.states >= settings_.nodeBudget || eng::platform::nowSeconds() > s.deadline;
    }

    static void store(const std::vector<int>& taps, int* into, int& length) {
        length = static_cast<int>(taps.size());
        std::copy(taps.begin(), taps.end(), into);
    }

    SearchSettings settings_;
    SharedRecords<Try> tries_;
    SharedRecords<Shared> shared_;
};

}  // namespace

SearchResult searchPlan(LevelGame& game, const SearchSettings& settings) {
    return Search(settings).run(game);
}

}  // namespace bot
