// What a level shipped as its description costs at load (the page builds every numbered level's
// scene so): the scene made from Levels/LevelN.json with the palette already read, beside the
// same scene read from its file as the desktop does, and the fingerprint of a made scene (its
// text hashed, as a best play's check does), for a small, a middle and the two busiest levels.
// Run: build/release/game_bench --benchmark_filter=DescribedScene
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "described/described_levels.h"
#include "engine/io/json_file.h"
#include "engine/io/resources.h"
#include "progress/plays.h"

namespace {

namespace fs = std::filesystem;

// An asset folder holding only Levels/ (the level tool's descriptions), looked in before the
// game's own assets, as the page's staged assets have it.
class DescriptionFolder {
public:
    DescriptionFolder() {
        path_ = fs::temp_directory_path() / ("described_scene_bench_" + std::to_string(getpid()));
        fs::create_directories(path_);
        fs::create_directory_symlink(fs::path(SOURCE_ROOT) / "tools" / "levels", path_ / "Levels");
    }
    ~DescriptionFolder() { fs::remove_all(path_); }
    std::string path() const { return path_.string(); }

private:
    fs::path path_;
};

const std::string kAssets = std::string(SOURCE_ROOT) + "/assets";

void DescribedSceneMade(benchmark::State& state) {
    const DescriptionFolder folder;
    eng::Resources resources({folder.path(), kAssets});
    const int level = static_cast<int>(state.range(0));
    const std::string name = "Level" + std::to_string(level);
    describedScene(resources, name, level);  // reads the palette once, as the first level does
    for (auto _ : state) benchmark::DoNotOptimize(describedScene(resources, name, level));
}

void DescribedSceneReadFromItsFile(benchmark::State& state) {
    const std::string file = kAssets + "/Scenes/Level" + std::to_string(state.range(0)) + ".json";
    for (auto _ : state) benchmark::DoNotOptimize(eng::readJsonFile(file, "scene"));
}

void DescribedSceneFingerprint(benchmark::State& state) {
    const DescriptionFolder folder;
    eng::Resources resources({folder.path(), kAssets});
    const int level = static_cast<int>(state.range(0));
    const nlohmann::json made = describedScene(resources, "Level" + std::to_string(level), level);
    for (auto _ : state) benchmark::DoNotOptimize(progress::madeSceneFingerprint(made));
}

BENCHMARK(DescribedSceneMade)->Arg(1)->Arg(68)->Arg(128)->Arg(130)->Unit(benchmark::kMillisecond);
BENCHMARK(DescribedSceneReadFromItsFile)
    ->Arg(1)
    ->Arg(68)
    ->Arg(128)
    ->Arg(130)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DescribedSceneFingerprint)
    ->Arg(1)
    ->Arg(68)
    ->Arg(128)
    ->Arg(130)
    ->Unit(benchmark::kMillisecond);

}  // namespace
