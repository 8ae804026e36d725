#include "level_job.h"

#include <cstring>
#include <map>

#include "branching.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"

namespace bot {
namespace {

constexpr size_t kReportBytes = 64 * 1024;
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
        if (w.frames() == 0) return "tap " + std::to_string(i + 1) + " does not win at its own time";
        if (w.frames() < fairFrames)
            return "unfair: tap " + std::to_string(i + 1) + " wins only within " + seconds(w.seconds());
    }
    return {};
}

// Searches with growing demands on the windows until the plan found is fair, keeping the plan
// whose narrowest window is widest.
void searchLevel(LevelGame& game, const LevelStore& files, const LevelFile& level, const BotSettings& s, LevelReport& r) {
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
        LevelReport tried;
        tried.taps = found.taps;
        const PlanResult played = playPlan(game, tried.taps, s.afterWin);
        if (!played.won) {
            tried.problem = "the plan found does not win when played: " + played.failure;
        } else {
            tried.windows = measureWindows(game, tried.taps, s.reachFrames);
            // A narrow window may only mean a tap in the wrong part of its run: move it.
            if (tried.narrowest() < kWidenBelow) tried.windows = widenWindows(game, tried.taps, s.reachFrames);
            tried.problem = windowProblem(tried, s.search.fairFrames);
        }
        if (!any || (played.won && tried.narrowest() > best.narrowest())) best = tried;
        any = true;
        // A search that used its whole budget would not find more with higher demands.
        if (tried.problem.empty() || found.exhausted) break;
    }
    if (!any) {
        r.problem = "no winning plan found in " + std::to_string(r.states) + " states";
        return;
    }
    r.taps = best.taps;
    r.windows = best.windows;
    r.problem = best.problem;
    r.ok = r.problem.empty();
    if (s.write && !r.windows.empty()) {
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
        r.problem = "no plan stored; run level_bot --level " + std::to_string(level.number) + " --write";
        return;
    }
    for (double t : plan->taps) r.taps.push_back(tapFrame(t));
    if (plan->proof != level.description.fingerprint) {
        r.problem = "the level changed since its plan was proven; run level_bot --level " + std::to_string(level.number) +
                    " --write";
        return;
    }
    const PlanResult played = playPlan(game, r.taps, s.afterWin);
    if (!played.won) {
        r.problem = "the stored plan does not win: " + played.failure;
        return;
    }
    r.windows = measureWindows(game, r.taps, s.reachFrames);
    r.problem = windowProblem(r, s.search.fairFrames);
    r.ok = r.problem.empty();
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
    if (settings.players > 0) r.difficulty = measureDifficulty(game, settings.players, settings.seed);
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
            if (id < 0) throw BranchError("could not start a copy of the process for level " + std::to_string(levels[i].number));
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
        if (text[0] == 0) throw BranchError("level " + std::to_string(levels[i].number) + " gave no report");
        reports.push_back(LevelReport::fromJson(nlohmann::json::parse(text)));
    }
    return reports;
}

}  // namespace bot
