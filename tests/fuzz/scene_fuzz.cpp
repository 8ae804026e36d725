// Fuzz target: a scene file, or one of the game's own assets, built and played for a second with
// taps on the play area and a press on the pause button. An input that starts with the line
// "#asset PATH SCENE" replaces the asset at PATH (a template, an animation set, a material) for
// a run of the build-list scene SCENE; any other input is a scene file. A broken file must stop
// with eng::LoadError; any other exception, a crash, an assertion, a hang or a sanitizer report
// is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_types.h"
#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/runtime/make_engine.h"
#include "engine/ui/key_input.h"
#include "engine/ui/scripted_taps.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 60;
constexpr double kFrame = 1.0 / 60.0;

const fs::path& workFolder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("fuzz-scene-" + std::to_string(::getpid()));
    return folder;
}

// Where the input goes: the scene file to open, or the build-list scene to load once the input
// stands in for one of the game's assets.
struct Run {
    std::string sceneFile, sceneName;
};

Run placeInput(const std::string& input) {
    fs::remove_all(workFolder());
    fs::create_directories(workFolder());
    const std::string header = "#asset ";
    std::string path, scene;
    if (input.compare(0, header.size(), header) == 0) {
        std::istringstream line(input.substr(header.size(), input.find('\n') - header.size()));
        line >> path >> scene;
    }
    // Asset paths are plain relative names here, as the game's resource paths are.
    const bool plain = !path.empty() && path.size() <= 100 && path.front() != '/' &&
                       path.find("..") == std::string::npos &&
                       path.find_first_not_of(
                           "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-./") ==
                           std::string::npos;
    if (!plain || scene.empty()) {
        const fs::path file = workFolder() / "scene.json";
        std::ofstream(file, std::ios::binary) << input;
        return {file.string(), {}};
    }
    const fs::path file = workFolder() / path;
    fs::create_directories(file.parent_path());
    const size_t body = input.find('\n');
    std::ofstream(file, std::ios::binary)
        << (body == std::string::npos ? std::string() : input.substr(body + 1));
    return {{}, scene};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerAllTypes();
    const Run run = placeInput(std::string(reinterpret_cast<const char*>(data), size));
    eng::EngineConfig config;
    config.assetFolders = {workFolder().string(), eng::defaultAssetFolder()};
    std::unique_ptr<eng::Engine> engine;
    try {
        engine = eng::makeEngine(config);
    } catch (const eng::LoadError&) {
        return 0;  // a broken build list
    }
    eng::Engine& e = *engine;
    std::vector<eng::ScriptedTap> taps(3);
    taps[0].time = 0.65;
    taps[1].time = 0.8;
    taps[1].x = 0.3;
    taps[2].time = 0.9;
    taps[2].object = "Pause";
    e.addSystem(std::make_unique<eng::ScriptedTaps>(e, taps));
    e.addSystem(std::make_unique<eng::KeyInput>());
    try {
        if (run.sceneName.empty()) {
            e.loadSceneFile(run.sceneFile);
        } else {
            if (e.buildList().indexOf(run.sceneName) < 0) return 0;
            e.loadScene(run.sceneName);
        }
        e.applyPendingLoad();
        for (int i = 0; i < kFrames; ++i) e.frame(kFrame);
    } catch (const eng::LoadError&) {
        // What a broken file must give.
    }
    return 0;
}
