// Software drawing of every shipped level at 1080 by 1920, as a phone without a GPU (or SDL's
// software renderer on one core) draws it: each level is played headless to 1.5 s, then a few of
// its frames are drawn into a memory surface and timed. Reports the slowest level's frame and
// frames per second, and the median over the levels. Run it on one core:
//   taskset -c 2 build/release/game_bench --benchmark_filter=RenderEveryLevel
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/runner.h"
#include "engine/render/render_system.h"
#include "engine/render/surface.h"
#include "engine/runtime/make_engine.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kPlayedFrames = 90, kDrawnFrames = 9;

// The median time of one drawn frame of the level, in milliseconds.
double drawnFrame(int level) {
    eng::SurfaceTarget target(kWidth, kHeight);
    Options options;
    options.headless = true;
    options.scene = "Level" + std::to_string(level);
    options.width = kWidth;
    options.height = kHeight;
    GameSession session(options, [&target](eng::Engine& e) {
        e.addSystem(std::make_unique<eng::RenderSystem>(e, target.renderer()));
    });
    for (int i = 0; i < kPlayedFrames; ++i) session.frame(kFrame, false);
    session.frame(kFrame, true);  // pictures and fonts loaded
    std::vector<double> times;
    for (int i = 0; i < kDrawnFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        session.frame(kFrame, true);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void RenderEveryLevel(benchmark::State& state) {
    registerAllTypes();
    std::vector<std::pair<double, int>> frames;  // ms, level
    int missing = 0;  // levels of the build list without a scene file: shown, so a gap cannot hide
    for (auto _ : state) {
        frames.clear();
        missing = 0;
        eng::EngineConfig probe;
        auto e = eng::makeEngine(probe);
        for (int level = 1; e->buildList().indexOf("Level" + std::to_string(level)) >= 0; ++level) {
            if (e->resources().locate("Scenes/Level" + std::to_string(level), ".json").empty()) {
                ++missing;
                continue;
            }
            frames.push_back({drawnFrame(level), level});
        }
    }
    if (frames.empty()) {
        state.SkipWithError("no level scenes found");
        return;
    }
    std::sort(frames.begin(), frames.end());
    const auto& slowest = frames.back();
    state.SetLabel("slowest: Level" + std::to_string(slowest.second));
    state.counters["levels"] = static_cast<double>(frames.size());
    state.counters["missing"] = missing;
    state.counters["slowest_ms"] = slowest.first;
    state.counters["slowest_fps"] = 1000.0 / slowest.first;
    state.counters["median_ms"] = frames[frames.size() / 2].first;
}
BENCHMARK(RenderEveryLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
