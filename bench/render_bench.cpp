// Benchmarks of drawing into a 1080x1920 software surface (no display): a frame of a busy level
// (150 textured sprites, 50 line drawings of 5 quads each, a canvas with four texts, one of which
// changes every few frames), and the time from nothing to the first drawn frame of that scene
// through the game session, as the program starts.
// Run: build/release/game_bench --benchmark_filter=Render
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/runner.h"
#include "engine/core/engine.h"
#include "engine/render/render_system.h"
#include "engine/render/surface.h"
#include "engine/ui/text.h"

namespace {

constexpr int kSprites = 150, kLines = 50, kPointsPerLine = 6;

// A folder with a soft-edged disc picture and the bench scene; made once per process.
class BenchAssets {
public:
    // The static local is built on the first call and destroyed at normal program exit, which also
    // removes the folder. Later calls do no file work.
    static const BenchAssets& get() {
        static BenchAssets assets;
        return assets;
    }
    std::string folder, scene;

private:
    BenchAssets() {
        namespace fs = std::filesystem;
        // The process id in the name keeps two runs at the same time from writing into, or
        // deleting, each other's folder.
        folder =
            (fs::temp_directory_path() / ("render_bench_" + std::to_string(::getpid()))).string();
        fs::create_directories(fs::path(folder) / "Sprites");
        writeDisc(folder + "/Sprites/BenchDisc.png", 128);
        scene = folder + "/bench_scene.json";
        std::ofstream(scene) << sceneJson().dump();
    }
    ~BenchAssets() {
        // With an error code, remove_all reports failure instead of throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    static void writeDisc(const std::string& file, int n) {
        // RGBA32 puts the bytes in memory as red, green, blue, alpha on either byte order, which
        // the p[0] to p[3] writes below rely on.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Measured between the pixel's centre and the picture's. Alpha then falls from 1
                // to 0 across one pixel: for n = 128 it is 1 up to d = 62.5, 0.5 at 63 and 0 from
                // 63.5.
                const float d = std::hypot(x + 0.5f - n / 2.0f, y + 0.5f - n / 2.0f);
                const float a = std::fmin(1.0f, std::fmax(0.0f, n / 2.0f - 1 - d + 0.5f));
                Uint8* p = px + y * s->pitch + 4 * x;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<Uint8>(a * 255);
            }
        }
        IMG_SavePNG(s, file.c_str());
        SDL_FreeSurface(s);
    }

    static nlohmann::json sceneJson() {
        using nlohmann::json;
        json objects = json::array();
        objects.push_back({{"name", "Main Camera"},
                           {"position", {0, 0, -10}},
                           {"components",
                            {{{"type", "Camera"},
                              {"orthographicSize", 8},
                              {"backgroundColor", {0.15, 0.12, 0.2, 1}}}}}});
        // Each ball turns 2.4 radians on from the last and sits 0.045 further out, from 0.4 for
        // ball 0 to 7.105 for ball 149, which spreads them over a disc. The colours stay within 0
        // to 1: at i = 149 red is 0.896 and blue 0.255.
        for (int i = 0; i < kSprites; ++i) {
            const float angle = static_cast<float>(i) * 2.4f,
                        radius = 0.4f + 0.045f * static_cast<float>(i);
            objects.push_back(
                {{"name", "Ball (" + std::to_string(i) + ")"},
                 {"position", {radius * std::cos(angle), radius * std::sin(angle), 0}},
                 {"rotation", i * 7},
                 {"components",
                  {{{"type", "SpriteRenderer"},
                    {"sprite", "Sprites/BenchDisc"},
                    {"size", {0.6 + 0.01 * (i % 20), 0.6 + 0.01 * (i % 20)}},
                    {"color", {0.3 + 0.004 * i, 0.8, 1 - 0.005 * i, 1}},
                    {"sortingOrder", i % 3}}}}});
        }
        // Each line is an arc of 0.25 radians, five steps of 0.05. The starts lie 0.126 apart, so
        // 50 lines go about once round while the radius grows from 2 to 5.92.
        for (int i = 0; i < kLines; ++i) {
            json points = json::array();
            for (int k = 0; k < kPointsPerLine; ++k) {
                const float a = static_cast<float>(i) * 0.126f + static_cast<float>(k) * 0.05f;
                const float r = 2 + 0.08f * static_cast<float>(i);
                points.push_back({r * std::cos(a), r * std::sin(a), 0});
            }
            objects.push_back({{"name", "Line (" + std::to_string(i) + ")"},
                               {"components",
                                {{{"type", "LineRenderer"},
                                  {"points", points},
                                  {"startWidth", 0.12},
                                  {"endWidth", 0.12},
                                  {"startColor", {0.9, 0.3, 0.3, 1}},
                                  {"endColor", {0.9, 0.6, 0.3, 1}}}}}});
        }
        json texts = json::array();
        const char* labels[] = {"Level 12", "Atış hakkı: 3", "Süper!", "0.00"};
        // RenderBusyFrame finds "Label 3" by this name, so index 3 has to remain the timer's text.
        for (int i = 0; i < 4; ++i) {
            texts.push_back({{"name", "Label " + std::to_string(i)},
                             {"rect", {{"position", {0, 800 - 180 * i}}, {"size", {900, 150}}}},
                             {"components",
                              {{{"type", "Text"},
                                {"text", labels[i]},
                                {"fontSize", 80},
                                {"color", {1, 1, 1, 1}}}}}});
        }
        objects.push_back(
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}, {"referenceResolution", {1080, 1920}}}}},
             {"children", texts}});
        return {{"name", "RenderBench"}, {"objects", objects}};
    }
};

Options benchOptions() {
    Options options;
    options.headless = true;
    options.sceneFile = BenchAssets::get().scene;
    options.assetFolders = {BenchAssets::get().folder};
    return options;
}

// Draws the scene into the surface every frame.
GameSession::Prepare drawInto(const eng::SurfaceTarget& target) {
    // The closure holds the target by reference, so the surface must outlive the session. Both
    // benchmarks declare the target first, and locals are destroyed in reverse order.
    return [&target](eng::Engine& e) {
        e.addSystem(std::make_unique<eng::RenderSystem>(e, target.renderer()));
    };
}

void RenderBusyFrame(benchmark::State& state) {
    eng::SurfaceTarget target(1080, 1920);
    GameSession session(benchOptions(), drawInto(target));
    eng::Engine& engine = session.engine();
    for (int i = 0; i < 3; ++i) session.frame(1.0 / 60.0, true);  // pictures and fonts loaded
    eng::Text* timer = engine.find("Label 3")->getComponent<eng::Text>();
    std::vector<eng::GameObject*> balls;
    // Looks at top-level objects only. Searching at position 0 is a prefix test: it takes "Ball
    // (0)" and leaves "Line (0)". The raw pointers are borrowed and hold only while the roots keep
    // their objects.
    for (auto& root : engine.roots())
        if (root->name().rfind("Ball", 0) == 0) balls.push_back(root.get());
    int frame = 0;
    for (auto _ : state) {
        // The balls turn and a timer ticks, as in a level.
        for (eng::GameObject* ball : balls) ball->rotate(0.5f);
        // The text first changes on the sixth pass. It shows whole seconds, then the frames left
        // over: frame 66 gives "1.6", frame 90 "1.30".
        if (++frame % 6 == 0)
            timer->setText(std::to_string(frame / 60) + "." + std::to_string(frame % 60));
        session.frame(1.0 / 60.0, true);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = engine.system<eng::RenderSystem>()->lastDrawCalls();
}
BENCHMARK(RenderBusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// From an empty process state to the first frame drawn: session, scene file, pictures, fonts.
void RenderStartToFirstFrame(benchmark::State& state) {
    // Writes the picture and the scene before timing starts; otherwise the first pass would
    // include making them.
    BenchAssets::get();
    for (auto _ : state) {
        // Surface and session are made and destroyed inside the loop, so each pass starts without
        // the last one's session, and the teardown is timed too.
        eng::SurfaceTarget target(1080, 1920);
        GameSession session(benchOptions(), drawInto(target));
        session.frame(1.0 / 60.0, true);
        // Reads the middle pixel; DoNotOptimize keeps the compiler from dropping the read.
        benchmark::DoNotOptimize(target.pixel(540, 960));
    }
}
BENCHMARK(RenderStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
