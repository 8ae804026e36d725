// The level tool's layout of a level (the text that tells two levels apart, read for every
// description make_levels writes) against the number of balls: concentric open rings of the
// smallest balls, as many as a ring of each radius holds, up to 10,000 balls. It grows about as
// the balls do (it once grew as their square: 90 s at 10,000).
// Run: build/release/game_bench --benchmark_filter=LevelLayout
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "level_tool/description.h"
#include "level_tool/layout.h"

namespace {

// A description of `balls` valid balls of size 1 on rings 0.7 apart.
levels::Json manyBalls(int balls) {
    levels::Json rings = levels::Json::array();
    double radius = 2;
    for (int placed = 0, i = 0; placed < balls; radius += 0.7, ++i) {
        const int room = static_cast<int>(std::acos(-1.0) / std::asin(0.35 / radius)) - 1;
        const int here = std::min(room, balls - placed);
        rings.push_back({{"name", "R" + std::to_string(i)},
                         {"radius", std::round(radius * 100) / 100},
                         {"balls", std::string(static_cast<size_t>(std::max(here, 3)), 'v')},
                         {"size", 1},
                         {"closed", false}});
        placed += std::max(here, 3);
    }
    return {{"shots", 3}, {"outerRadius", std::min(60.0, radius + 1)}, {"rings", rings}};
}

void LevelLayoutOfManyBalls(benchmark::State& state) {
    const levels::Description d =
        levels::readDescription("bench.json", manyBalls(static_cast<int>(state.range(0))), {});
    for (auto _ : state) benchmark::DoNotOptimize(levels::normalizedLayout(d));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(LevelLayoutOfManyBalls)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
