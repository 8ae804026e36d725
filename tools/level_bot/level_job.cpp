#include "level_job.h"

#include <cstring>
#include <map>

#include "branching.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"

namespace bot {
namespace {

constexpr size_t kReportBytes = 64 * 1024;

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

// The windows' verdict: empty when the plan leaves a person room.
std::string windowProblem(const LevelReport& r) {
    for (size_t i = 0; i < r.windows.size(); ++i)
        if (r.windows[i].frames() == 0)
            return "tap " + std::to_string(i + 1) + " does not win at its own time";
    if (r.joint.frames < kFairShift)
        return "unfair: the taps win moved together only within ±" + seconds(r.joint.seconds()) +
               " (a person needs ±" + seconds(kFairShift * kFrameSeconds) + ")";
    return {};
}

// Plays the plan both ways; a plan that wins before its last tap loses the taps it does not need
// (when it then wins both ways).
PlanResult playTrimmed(LevelGame& game, std::vector<int>& taps, int afterWin) {
    PlanResult played = playPlanBothWays(game, taps, afterWin);
    if (played.won || !played.levelWon || played.fired >= static_cast<int>(taps.size()))
        return played;
    std::vector<int> needed(taps.begin(), taps.begin() + played.fired);
    const PlanResult shorter = playPlanBothWays(game, needed, afterWin);
    if (!shorter.won) return played;
    taps = needed;
    return shorter;
}

// A plan played in both phases and measured: its windows, its joint window, and what is wrong
// with it if anything. With `centre`, its taps are first moved to the middle of their windows.
LevelReport judge(LevelGame& game, std::vector<int> taps, const BotSettings& s, bool centre) {
    LevelReport r;
    r.taps = std::move(taps);
    PlanResult played = playTrimmed(game, r.taps, s.afterWin);
    if (!played.won && centre && playPlan(game, Phase::Fresh, r.taps, s.afterWin).won) {
        centreTaps(game, r.taps, s.reachFrames, 2 * kFairShift + 1, Phases::FreshOnly);
        played = playTrimmed(game, r.taps, s.afterWin);
    }
    if (!played.won) {
        r.problem = "the plan does not win when played " + played.failure;
        return r;
    }
    if (centre) {
        const std::vector<int> before = r.taps;
        r.windows = centreTaps(game, r.taps, s.reachFrames, 2 * kFairShift + 1);
        // Moved taps win with the later ones kept; the whole plan is played again to be sure. A
        // tap moved to where its shot wins at once leaves the taps after it nothing to do.
        if (r.taps != before) {
            played = playTrimmed(game, r.taps, s.afterWin);
            if (played.won && r.taps.size() < r.windows.size())
                r.windows = centreTaps(game, r.taps, s.reachFrames, 2 * kFairShift + 1);
        }
        if (!played.won) {
            r.problem = "the plan does not win when played " + played.failure;
            r.windows.clear();
            return r;
        }
    } else {
        r.windows = measureWindows(game, r.taps, s.reachFrames);
    }
    r.joint = measureJointWindow(game, r.taps, s.jointFrames);
    r.problem = windowProblem(r);
    r.ok = r.problem.empty();
    return r;
}

// The better of two judged plans: a fair one, else the one with the wider joint window, else
// the wider narrowest window.
bool better(const LevelReport& a, const LevelReport& b) {
    if (a.ok != b.ok) return a.ok;
    if (a.joint.frames != b.joint.frames) return a.joint.frames > b.joint.frames;
    return a.narrowest() > b.narrowest();
}

void store(const LevelStore& files, const LevelFile& level, LevelReport& r) {
    levels::Plan plan;
    for (int t : r.taps) plan.taps.push_back(levels::round4(tapTime(t)));
    plan.proof = levels::proofOf(level.description.fingerprint, plan.taps);
    files.writePlan(level, plan);
    r.written = true;
}

// Searches with growing demands on the windows until the plan found is fair, keeping the best
// plan; a plan the description already holds for the level as it stands is kept when it is no
// worse, so searching again never loses a good proof.
void searchLevel(LevelGame& game, const LevelStore& files, const LevelFile& level,
                 const BotSettings& s, LevelReport& r) {
    static constexpr int kWanted[] = {9, 15, 24};
    LevelReport best;
    bool any = false;
    for (int wanted : kWanted) {
        SearchSettings search = s.search;
        search.wantedFrames = std::max(wanted, search.fairFrames);
        const SearchResult found = searchPlan(game, search);
        r.states += found.states;
        r.tries += found.tries;
        if (!found.found) break;
        const LevelReport tried = judge(game, found.taps, s, true);
        if (!any || better(tried, best)) best = tried;
        any = true;
        // A search that used its whole budget would not find more with higher demands.
        if (tried.ok || found.exhausted) break;
    }
    bool kept = false;
    if (levels::planIsCurrent(level.description)) {
        const LevelReport old = judge(game, planFrames(level), s, false);
        if (!old.windows.empty() && (!any || !better(best, old))) {
            best = old;
            any = kept = true;
        }
    }
    if (!any) {
        r.problem = "no winning plan found in " + std::to_string(r.states) + " states";
        return;
    }
    r.taps = best.taps;
    r.windows = best.windows;
    r.joint = best.joint;
    r.problem = best.problem;
    r.ok = best.ok;
    if (kept) r.note = "kept the stored plan (no worse than the one found)";
    if (s.write && !kept && !r.windows.empty()) store(files, level, r);
}

// Plays the stored plan; with `write`, proves it again as it stands (its taps centred) and stores
// it with its new proof.
void replayLevel(LevelGame& game, const LevelStore& files, const LevelFile& level,
                 const BotSettings& s, LevelReport& r) {
    const auto& plan = level.description.plan;
    if (!plan) {
        r.problem =
            "no plan stored; run level_bot --level " + std::to_string(level.number) + " --write";
        return;
    }
    r.taps = planFrames(level);
    if (!s.write && !levels::planIsCurrent(level.description)) {
        r.problem =
            "the level or its taps changed since its plan was proven; run level_bot "
            "--level " +
            std::to_string(level.number) + " --write";
        return;
    }
    const LevelReport played = judge(game, r.taps, s, s.write);
    r.taps = played.taps;
    r.windows = played.windows;
    r.joint = played.joint;
    r.problem = played.problem;
    r.ok = played.ok;
    if (s.write && r.ok) {
        if (r.taps != planFrames(level) || !levels::planIsCurrent(level.description)) {
            store(files, level, r);
        } else {
            r.note = "the stored plan stands as it was";
        }
    }
}

// The figures of the plan the level ends with.
void measureFigures(LevelGame& game, const BotSettings& s, LevelReport& r) {
    if (r.windows.empty()) {
        if (s.players > 0)
            r.difficulty = measureDifficulty(game, s.players, Timeline::spanning({}), s.seed);
        return;
    }
    if (s.plays > 0) {
        r.steady = measureExecution(game, r.taps, kSteadySigma, s.plays, s.seed);
        r.shaky = measureExecution(game, r.taps, kShakySigma, s.plays, s.seed);
    }
    const Timeline timeline = Timeline::spanning(r.taps);
    if (s.players > 0) r.difficulty = measureDifficulty(game, s.players, timeline, s.seed);
    if (s.pathOdds) r.path = measurePathOdds(game, r.taps, timeline);
}

}  // namespace

LevelReport runLevel(const LevelStore& files, const LevelFile& level, const BotSettings& settings) {
    const double start = eng::platform::nowSeconds();
    LevelReport r;
    r.level = level.number;
    r.shots = level.description.shots;
    LevelSource source;
    source.level = level.number;
    source.assetFolders = files.gameAssets();
    source.seed = settings.seed;
    LevelGame game(source);
    if (settings.mode == Mode::Search) {
        searchLevel(game, files, level, settings, r);
    } else {
        replayLevel(game, files, level, settings, r);
    }
    measureFigures(game, settings, r);
    r.seconds = eng::platform::nowSeconds() - start;
    return r;
}

std::vector<LevelReport> runLevels(const LevelStore& files, const std::vector<LevelFile>& levels,
                                   const BotSettings& settings, int jobs) {
    jobs = std::max(1, jobs);
    SharedRecords<char> slots(kReportBytes * levels.size());
    std::map<long, size_t> running;
    size_t next = 0;
    auto slot = [&](size_t i) { return &slots[i * kReportBytes]; };
    auto fail = [&](size_t i, const std::string& why) {
        std::snprintf(slot(i), kReportBytes, "!%s", why.c_str());
    };
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && static_cast<int>(running.size()) < jobs) {
            const size_t i = next++;
            const long id = eng::platform::startCopy([&, i] {
                try {
                    const std::string text = runLevel(files, levels[i], settings).toJson().dump();
                    if (text.size() + 1 > kReportBytes) {
                        fail(i, "the level's report is too long");
                        return 1;
                    }
                    std::memcpy(slot(i), text.c_str(), text.size() + 1);
                    return 0;
                } catch (const std::exception& e) {
                    fail(i, e.what());
                    return 2;
                }
            });
            if (id < 0)
                throw BranchError("could not start a copy of the process for level " +
                                  std::to_string(levels[i].number));
            running[id] = i;
        }
        long id = -1;
        const int status = eng::platform::waitAnyCopy(id);
        const auto it = running.find(id);
        if (it == running.end()) {
            if (id < 0) break;
            continue;
        }
        if (status < 0) fail(it->second, "the level's process was killed");
        running.erase(it);
    }
    std::vector<LevelReport> reports;
    for (size_t i = 0; i < levels.size(); ++i) {
        const char* text = slot(i);
        if (text[0] == '!') throw eng::LoadError(std::string(text + 1));
        if (text[0] == 0)
            throw BranchError("level " + std::to_string(levels[i].number) + " gave no report");
        reports.push_back(LevelReport::fromJson(nlohmann::json::parse(text)));
    }
    return reports;
}

}  // namespace bot
