// Benchmarks of the level pieces: one frame of the busiest set a level may hold — six rings of
// 24 balls joined by lines, the second and fifth rings turning as areas — and the frame in which
// an exploding ball's blast reaches every ball of its ring.
// Run: build/release/game_bench --benchmark_filter=Pieces
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "engine/core/template.h"
#include "level/game_manager.h"

namespace {

using nlohmann::json;

json ring(int index, float radius, bool area, bool withBomb) {
    const std::string name = (area ? "Area" : "Ring") + std::to_string(index);
    json balls = json::array();
    for (int j = 0; j < 24; ++j) {
        const float a = 15.0f * static_cast<float>(j) * 3.14159265f / 180.0f;
        const bool bomb = withBomb && j == 0;
        json b = {
            {"template", bomb ? "Prefabs/Pieces/BallBomb"
                              : (j % 6 == 3 ? "Prefabs/Pieces/BallWall" : "Prefabs/Pieces/Ball")},
            {"name", "Ball (" + std::to_string(j) + ")"},
            {"position", {radius * std::cos(a), radius * std::sin(a), 0}}};
        json line = {{"type", "Line"}};
        if (j == 23) {
            line["SonObject"] = true;
            line["gameObject2"] = {{"ref", "Level/Alanlar/" + name + "/Ball (0)"}};
        }
        b["components"] = json::array({line});
        balls.push_back(b);
    }
    json group = {{"name", name}, {"children", balls}};
    if (area) {
        group = {{"template", "Prefabs/Pieces/Area"},
                 {"name", name},
                 {"children", balls},
                 {"set", {{"", {{"AreasManager.DuzHizi", index == 2 ? 30 : -30}}}}}};
    }
    return group;
}

std::string writeLevel() {
    json groups = json::array();
    const float radii[] = {3, 4.5f, 6, 7.5f, 9, 10.5f};
    for (int i = 0; i < 6; ++i) groups.push_back(ring(i + 1, radii[i], i == 1 || i == 4, i == 0));
    json scene = {{"name", "PiecesBench"},
                  {"buildIndex", 9},
                  {"objects",
                   {{{"template", "Prefabs/LevelBase"},
                     {"name", "Level"},
                     {"set",
                      {{"GameManager",
                        {{"GameManager.VurusHakki", 50}, {"GameManager.PlayerHareketli", false}}},
                       {"Alanlar", {{"children", groups}}}}}}}}};
    const auto file = std::filesystem::temp_directory_path() / "pieces_bench_level.json";
    std::ofstream(file) << scene.dump();
    return file.string();
}

std::unique_ptr<GameSession> startLevel(const std::string& file) {
    Options o;
    o.headless = true;
    o.sceneFile = file;
    auto session = std::make_unique<GameSession>(o);
    for (int i = 0; i < 90; ++i) session->frame();  // past the start-up and the lines' first second
    return session;
}

void PiecesFrame(benchmark::State& state) {
    auto session = startLevel(writeLevel());
    for (auto _ : state) session->frame();
}
BENCHMARK(PiecesFrame)->Unit(benchmark::kMicrosecond);

void PiecesDetonationFrame(benchmark::State& state) {
    const std::string file = writeLevel();
    for (auto _ : state) {
        state.PauseTiming();
        auto session = startLevel(file);
        eng::Engine& e = session->engine();
        auto bullet = e.resources().load<eng::Template>("Prefabs/Bullet");
        e.instantiate(*bullet, {0.7f, 0, 0}, 0);  // at the exploding ball on the first ring
        eng::GameObject* bomb = e.find("Ring1/Ball (0)");
        for (int i = 0; i < 10 && bomb->tag() != "Bomba"; ++i) session->frame();
        state.ResumeTiming();
        session->frame();  // the frame whose physics step reports the blast's contacts
        session->frame();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PiecesDetonationFrame)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
