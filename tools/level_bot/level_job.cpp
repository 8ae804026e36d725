#include "level_job.h"

#include "branching.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"

namespace bot {
namespace {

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

}  // namespace

LevelReport judgePlan(LevelGame& game, std::vector<int> taps, const BotSettings& s, bool centre) {
    LevelReport r;
    r.taps = std::move(taps);
    PlanResult played =
        centre ? playTrimmed(game, r.taps, s.afterWin) : playPlanBothWays(game, r.taps, s.afterWin);
    // A plan that wins fresh but not on the next go is centred fresh first.
    if (!played.won && centre && played.freshWon) {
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

bool betterPlan(const LevelReport& a, const LevelReport& b) {
    if (a.ok != b.ok) return a.ok;
    if (a.joint.frames != b.joint.frames) return a.joint.frames > b.joint.frames;
    return a.narrowest() > b.narrowest();
}

namespace {

void store(const LevelStore& files, const LevelFile& level, LevelReport& r) {
    levels::Plan plan;
    for (int t : r.taps) plan.taps.push_back(levels::round4(tapTime(t)));
    plan.proof = levels::proofOf(level.description.fingerprint, plan.taps);
    files.writePlan(level, plan);
    r.written = true;
}

}  // namespace

std::optional<LevelReport> searchFairPlan(LevelGame& game, const BotSettings& s,
                                          LevelReport& work) {
    static constexpr int kWanted[] = {9, 15, 24};
    std::optional<LevelReport> best;
    for (int wanted : kWanted) {
        SearchSettings search = s.search;
        search.wantedFrames = wanted;
        const SearchResult found = searchPlan(game, search);
        work.states += found.states;
        work.tries += found.tries;
        if (!found.found) break;
        const LevelReport tried = judgePlan(game, found.taps, s, true);
        if (!best || betterPlan(tried, *best)) best = tried;
        // A search that used its whole budget would not find more with higher demands.
        if (tried.ok || found.exhausted) break;
    }
    return best;
}

namespace {

// Searches a fair plan (searchFairPlan); a plan the description already holds for the level as
// it stands is kept when it is no worse, so searching again never loses a good proof.
void searchLevel(LevelGame& game, const LevelStore& files, const LevelFile& level,
                 const BotSettings& s, LevelReport& r) {
    const std::optional<LevelReport> found = searchFairPlan(game, s, r);
    LevelReport best = found.value_or(LevelReport{});
    bool any = found.has_value();
    bool kept = false;
    if (levels::planIsCurrent(level.description)) {
        const LevelReport old = judgePlan(game, planFrames(level), s, false);
        if (!old.windows.empty() && (!any || !betterPlan(best, old))) {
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
    const LevelReport played = judgePlan(game, r.taps, s, s.write);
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
    const std::vector<std::string> texts = inCopies(
        levels.size(), jobs,
        [&](size_t i) { return runLevel(files, levels[i], settings).toJson().dump(); },
        [&](size_t i) { return "level " + std::to_string(levels[i].number); });
    std::vector<LevelReport> reports;
    for (const std::string& text : texts)
        reports.push_back(LevelReport::fromJson(nlohmann::json::parse(text)));
    return reports;
}

}  // namespace bot
