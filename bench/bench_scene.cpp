// The reference scene we measure the engine on against other engines (reference_scene.h): six
// rings of 24 ball triggers, two of them turning, a closed loop of 24 walls on each ring re-placed
// every frame from its balls (resized only when their distance changes), and fifteen bullets
// flying out from the centre and put back there past 12 units, each finding its nearest ball every
// frame. Counts trigger contacts of bullets with balls and walls.
// Run: build/release/game_bench --benchmark_filter=BenchScene
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "engine/runtime/make_engine.h"
#include "reference_scene.h"

namespace {

void BenchSceneFrame(benchmark::State& state) {
    refscene::registerTypes();
    auto owned = eng::makeEngine();
    eng::Engine& engine = *owned;
    refscene::buildRings(engine);
    refscene::buildBullets(engine);
    for (int i = 0; i < 300; ++i) engine.frame(1.0 / 60.0);  // warm-up
    refscene::contacts() = 0;
    long frames = 0;
    for (auto _ : state) {
        engine.frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["contacts_per_3000_frames"] =
        frames ? static_cast<double>(refscene::contacts()) * 3000.0 / static_cast<double>(frames)
               : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BenchSceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BenchSceneStartToFirstFrame(benchmark::State& state) {
    refscene::registerTypes();
    for (auto _ : state) {
        auto owned = eng::makeEngine();
        eng::Engine& engine = *owned;
        refscene::buildRings(engine);
        refscene::buildBullets(engine);
        engine.frame(1.0 / 60.0);
    }
}
BENCHMARK(BenchSceneStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
