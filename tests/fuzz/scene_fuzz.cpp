// Fuzz target: a scene file, built and played for a second with taps on the play area and a
// press on the pause button. A broken file must stop with eng::LoadError; any other exception,
// a crash, an assertion, a hang or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/game_types.h"
#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/runtime/make_engine.h"
#include "engine/ui/key_input.h"
#include "engine/ui/scripted_taps.h"

namespace {

constexpr int kFrames = 60;
constexpr double kFrame = 1.0 / 60.0;

std::string sceneFile() {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("fuzz-scene-" + std::to_string(::getpid()) + ".json")).string();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerAllTypes();
    std::ofstream(sceneFile(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                          static_cast<std::streamsize>(size));
    eng::EngineConfig config;
    config.assetFolders = {eng::defaultAssetFolder()};
    std::unique_ptr<eng::Engine> engine = eng::makeEngine(config);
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
        e.loadSceneFile(sceneFile());
        e.applyPendingLoad();
        for (int i = 0; i < kFrames; ++i) e.frame(kFrame);
    } catch (const eng::LoadError&) {
        // What a broken file must give.
    }
    return 0;
}
