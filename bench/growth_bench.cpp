// How the frame grows with the scene: 1, 2, 4 and 8 copies of the busiest shipped level side by
// side (each with fifteen bullets flying through it), and the reference scene with 6, 12, 24 and
// 48 rings. Each figure is the median frame of several batches; the slope of log(frame) against
// log(size) says how it grows (1: in proportion, 2: with the square).
// Run: build/release/game_bench --benchmark_filter=Growth
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/scene_builder.h"
#include "engine/io/resources.h"
#include "engine/runtime/make_engine.h"
#include "reference_scene.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kCopySpacing = 40;  // far enough apart that copies never meet

// The shipped level with the most balls.
fs::path busiestLevel() {
    fs::path best;
    size_t most = 0;
    std::error_code ec;
    for (const auto& entry :
         fs::directory_iterator(fs::path(eng::defaultAssetFolder()) / "Scenes", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Level", 0) != 0) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        size_t balls = 0;
        for (size_t at = text.find("Prefabs/Pieces/Ball"); at != std::string::npos;
             at = text.find("Prefabs/Pieces/Ball", at + 1))
            ++balls;
        if (balls > most) {
            most = balls;
            best = entry.path();
        }
    }
    return best;
}

// Renames a copy's group in every reference to it, so that each copy's lines find their own balls.
void renameRefs(json& j, const std::string& from, const std::string& to) {
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            if (key == "ref" && value.is_string()) {
                std::string r = value;
                if (r.rfind(from, 0) == 0) value = to + r.substr(from.size());
            } else {
                renameRefs(value, from, to);
            }
        }
    } else if (j.is_array()) {
        for (auto& value : j) renameRefs(value, from, to);
    }
}

// The level's file with its groups and its outer ring repeated `copies` times on a grid.
json copiesOf(const json& level, int copies) {
    json scene = level;
    json& base = scene["objects"][0];
    const json groups = base["set"]["Alanlar"]["children"];
    const json ring = scene["objects"][1];
    json allGroups = json::array();
    json objects = json::array({base});
    for (int k = 0; k < copies; ++k) {
        const float x = kCopySpacing * static_cast<float>(k % 4),
                    y = kCopySpacing * static_cast<float>(k / 4);
        json these = groups;
        for (json& g : these) {
            json p = g.value("position", json::array({0, 0, 0}));
            g["position"] = {p[0].get<float>() + x, p[1].get<float>() + y, 0};
        }
        if (k > 0) {
            for (json& g : these) {
                const std::string name = g["name"];
                const std::string renamed = name + " " + std::to_string(k);
                g["name"] = renamed;
                for (json& other : these)
                    renameRefs(other, "Level/Alanlar/" + name + "/",
                               "Level/Alanlar/" + renamed + "/");
            }
        }
        for (json& g : these) allGroups.push_back(g);
        json outer = ring;
        outer["name"] = "OuterRing " + std::to_string(k);
        outer["position"] = {x, y, 0};
        objects.push_back(outer);
    }
    objects[0]["set"]["Alanlar"]["children"] = allGroups;
    scene["objects"] = objects;
    return scene;
}

// The median frame, in microseconds, of a few batches of frames.
double medianFrame(eng::Engine& e) {
    for (int i = 0; i < 120; ++i) e.frame(kFrame);
    std::vector<double> batches;
    for (int b = 0; b < 7; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 120; ++i) e.frame(kFrame);
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        batches.push_back(took.count() / 120);
    }
    std::sort(batches.begin(), batches.end());
    return batches[batches.size() / 2];
}

// The least-squares slope of log(time) against log(size).
double slope(const std::vector<int>& sizes, const std::vector<double>& times) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const double n = static_cast<double>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const double x = std::log(sizes[i]), y = std::log(times[i]);
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

void Growth(benchmark::State& state) {
    refscene::registerTypes();
    const fs::path levelFile = busiestLevel();
    std::ifstream in(levelFile);
    const json level = json::parse(in, nullptr, false);
    if (levelFile.empty() || level.is_discarded()) {
        state.SkipWithError("no level scene under the asset folder's Scenes/");
        return;
    }
    const std::vector<int> copies = {1, 2, 4, 8}, rings = {6, 12, 24, 48};
    std::vector<double> copyTimes, ringTimes;
    for (auto _ : state) {
        for (int n : copies) {
            auto e = eng::makeEngine();
            std::vector<eng::GameObject*> built;
            {
                eng::SceneBuilder builder(*e);
                built = builder.buildScene(copiesOf(level, n), levelFile.string());
            }
            for (eng::GameObject* root : built) e->wake(*root);
            for (int k = 0; k < n; ++k)
                refscene::buildBullets(*e, 15,
                                       {kCopySpacing * static_cast<float>(k % 4),
                                        kCopySpacing * static_cast<float>(k / 4)},
                                       12, "");
            copyTimes.push_back(medianFrame(*e));
        }
        for (int n : rings) {
            auto e = eng::makeEngine();
            refscene::buildRings(*e, n);
            refscene::buildBullets(*e);
            ringTimes.push_back(medianFrame(*e));
        }
    }
    state.SetLabel(levelFile.stem().string());
    for (size_t i = 0; i < copies.size(); ++i)
        state.counters["copies_" + std::to_string(copies[i]) + "_us"] = copyTimes[i];
    for (size_t i = 0; i < rings.size(); ++i)
        state.counters["rings_" + std::to_string(rings[i]) + "_us"] = ringTimes[i];
    state.counters["copies_slope"] = slope(copies, copyTimes);
    state.counters["rings_slope"] = slope(rings, ringTimes);
}
BENCHMARK(Growth)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
