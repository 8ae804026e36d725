// The frame of every shipped level, headless, as the player's program runs it (update and
// physics, no drawing): idle (no shot fired, the areas turning) and busy (the taps of the level's
// stored plan, tools/levels/LevelN.json, from the first shot until a second after the last).
// Reports the median level's frame and the slowest level's, for each. Each level is opened from
// its scene file, so the same benchmark runs on an older build's engine. Run it on one core:
//   taskset -c 2 build/release/game_bench --benchmark_filter=ShippedLevels
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/runner.h"
#include "engine/base/load_error.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kIdleWarmUp = 60;  // past the level's start-up
constexpr int kIdleBatches = 5, kIdleBatchFrames = 60;
constexpr int kBusyAfterLastTap = 60;  // frames timed after the last tap
constexpr int kBusyPlays = 3;

struct Level {
    int number = 0;
    std::string scene;         // its scene file
    std::vector<double> taps;  // its stored plan, in seconds
};

// Every level with a scene under the source tree's assets and a plan beside the level tool.
std::vector<Level> shippedLevels() {
    std::vector<Level> out;
    const fs::path root(SOURCE_ROOT);
    for (int n = 1;; ++n) {
        Level level;
        level.number = n;
        level.scene =
            (root / "assets" / "Scenes" / ("Level" + std::to_string(n) + ".json")).string();
        if (!fs::exists(level.scene)) break;
        std::ifstream in(root / "tools" / "levels" / ("Level" + std::to_string(n) + ".json"));
        const nlohmann::json description = nlohmann::json::parse(in, nullptr, false);
        if (!description.is_discarded() && description.contains("plan"))
            level.taps = description["plan"].value("taps", std::vector<double>{});
        out.push_back(level);
    }
    return out;
}

Options optionsFor(const Level& level, bool withTaps) {
    Options options;
    options.headless = true;
    options.sceneFile = level.scene;
    if (withTaps)
        for (double t : level.taps) {
            eng::ScriptedTap tap;
            tap.time = t;
            options.taps.push_back(tap);
        }
    return options;
}

double microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The idle frame: the median of a few batches, in microseconds.
double idleFrame(const Level& level) {
    GameSession session(optionsFor(level, false));
    for (int i = 0; i < kIdleWarmUp; ++i) session.frame();
    std::vector<double> batches;
    for (int b = 0; b < kIdleBatches; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kIdleBatchFrames; ++i) session.frame();
        batches.push_back(microseconds(std::chrono::steady_clock::now() - start) /
                          kIdleBatchFrames);
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

// The mean frame from the plan's first tap until a second after its last, in microseconds: the
// median of a few plays (each plays the same, so they differ only by the machine's noise).
double busyFrame(const Level& level) {
    const int first = static_cast<int>(std::floor(level.taps.front() / kFrame));
    const int last = static_cast<int>(std::ceil(level.taps.back() / kFrame)) + kBusyAfterLastTap;
    std::vector<double> plays;
    for (int p = 0; p < kBusyPlays; ++p) {
        GameSession session(optionsFor(level, true));
        for (int i = 0; i < first; ++i) session.frame();
        const auto start = std::chrono::steady_clock::now();
        for (int i = first; i < last; ++i) session.frame();
        plays.push_back(microseconds(std::chrono::steady_clock::now() - start) / (last - first));
    }
    std::sort(plays.begin(), plays.end());
    return plays[plays.size() / 2];
}

struct Spread {
    double median = 0, slowest = 0;
    int slowestLevel = 0;
};

Spread spreadOf(std::vector<std::pair<double, int>> frames) {
    Spread s;
    if (frames.empty()) return s;
    std::sort(frames.begin(), frames.end());
    s.median = frames[frames.size() / 2].first;
    s.slowest = frames.back().first;
    s.slowestLevel = frames.back().second;
    return s;
}

void ShippedLevels(benchmark::State& state) {
    registerAllTypes();
    const std::vector<Level> levels = shippedLevels();
    if (levels.empty()) {
        state.SkipWithError("no level scene under the source tree's assets/Scenes/");
        return;
    }
    std::vector<std::pair<double, int>> idle, busy;  // microseconds, level
    for (auto _ : state) {
        idle.clear();
        busy.clear();
        for (const Level& level : levels) {
            try {
                idle.push_back({idleFrame(level), level.number});
                if (!level.taps.empty()) busy.push_back({busyFrame(level), level.number});
            } catch (const eng::LoadError& e) {
                state.SkipWithError(e.what());  // a broken level: its message, not a crash
                return;
            }
        }
    }
    const Spread i = spreadOf(idle), b = spreadOf(busy);
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["idle_median_us"] = i.median;
    state.counters["idle_slowest_us"] = i.slowest;
    state.counters["busy_median_us"] = b.median;
    state.counters["busy_slowest_us"] = b.slowest;
    state.SetLabel("slowest idle: Level" + std::to_string(i.slowestLevel) +
                   ", slowest busy: Level" + std::to_string(b.slowestLevel));
}
BENCHMARK(ShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
