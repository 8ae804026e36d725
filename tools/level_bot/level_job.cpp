#include "level_job.h"

#include "branching.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"

namespace bot {
namespace {

// Plans whose narrowest window is below this (seconds) have their taps moved to wider places.
constexpr double kWidenBelow = 0.2;

std::string seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", s);
    return text;
}

// The windows' verdict: empty when every window is wide enough.
std::string windowProblem(const LevelReport& r, int fairFrames) {
    for (size_t i = 0; i < r.windows.size(); ++i) {
        const TapWindow& w = r.windows[i];
        if (w.frames() == 0)
            return "tap " + std::to_string(i + 1) + " does not win at its own time";
        if (w.frames() < fairFrames)
            return "unfair: tap " + std::to_string(i + 1) + " wins only within " +
                   seconds(w.seconds());
    }
    return {};
}

}  // namespace

LevelReport judgePlan(LevelGame& game, std::vector<int> taps, const BotSettings& s, bool widen) {
    LevelReport r;
    r.taps = std::move(taps);
    const PlanResult played = playPlan(game, r.taps, s.afterWin);
    if (!played.won) {
        r.problem = "the plan does not win when played: " + played.failure;
        return r;
    }
    r.windows = measureWindows(game, r.taps, s.reachFrames);
    if (widen && r.narrowest() < kWidenBelow) r.windows = widenWindows(game, r.taps, s.reachFrames);
    r.problem = windowProblem(r, s.search.fairFrames);
    r.ok = r.problem.empty();
    return r;
}

bool betterPlan(const LevelReport& a, const LevelReport& b) {
    if (a.ok != b.ok) return a.ok;
    return a.narrowest() > b.narrowest();
}

std::optional<LevelReport> searchFairPlan(LevelGame& game, const BotSettings& s,
                                          LevelReport& work) {
    static constexpr int kWanted[] = {9, 15, 24};
    std::optional<LevelReport> best;
    for (int wanted : kWanted) {
        SearchSettings search = s.search;
        search.wantedFrames = std::max(wanted, search.fairFrames);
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
    const auto& stored = level.description.plan;
    if (stored && stored->proof == level.description.fingerprint) {
        std::vector<int> taps;
        for (double t : stored->taps) taps.push_back(tapFrame(t));
        const LevelReport old = judgePlan(game, taps, s, false);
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
    r.problem = best.problem;
    r.ok = best.ok;
    if (kept) r.note = "kept the stored plan (no worse than the one found)";
    if (s.write && !kept && !r.windows.empty()) {
        levels::Plan plan;
        for (int t : r.taps) plan.taps.push_back(tapTime(t));
        plan.proof = level.description.fingerprint;
        files.writePlan(level, plan);
        r.written = true;
    }
}

void replayLevel(LevelGame& game, const LevelFile& level, const BotSettings& s, LevelReport& r) {
    const auto& plan = level.description.plan;
    if (!plan) {
        r.problem =
            "no plan stored; run level_bot --level " + std::to_string(level.number) + " --write";
        return;
    }
    for (double t : plan->taps) r.taps.push_back(tapFrame(t));
    if (plan->proof != level.description.fingerprint) {
        r.problem = "the level changed since its plan was proven; run level_bot --level " +
                    std::to_string(level.number) + " --write";
        return;
    }
    const LevelReport played = judgePlan(game, r.taps, s, false);
    r.windows = played.windows;
    r.problem = played.problem;
    r.ok = played.ok;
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
        replayLevel(game, level, settings, r);
    }
    if (settings.players > 0)
        r.difficulty = measureDifficulty(game, settings.players, settings.seed);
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
