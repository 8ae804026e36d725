#include "app/runner.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "app/game_types.h"
#include "engine/load_error.h"
#include "engine/platform.h"
#include "engine/ui_scripted_taps.h"
#include "level/level_state_trace.h"

GameSession::GameSession(const Options& options) : options_(options) {
    registerAllTypes();
    eng::platform::setLanguageOverride(options.lang);
    eng::EngineConfig config;
    config.assetFolders = options.assetFolders;
    if (!config.assetFolders.empty()) config.assetFolders.push_back(eng::defaultAssetFolder());
    config.prefsPath = options.prefsPath;
    config.seed = options.seed.value_or(0);
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    engine_ = std::make_unique<eng::Engine>(config);
    if (!options.tracePath.empty() && !engine_->trace().open(options.tracePath))
        throw eng::LoadError(options.tracePath + ": cannot write the trace file");
    eng::Engine& e = *engine_;
    watchLevelState(e.trace());
    if (!options.taps.empty()) e.addSystem(std::make_unique<eng::ScriptedTaps>(e, options.taps));
    eng::platform::setOpenAddressHandler(
        [&e](const std::string& address) { e.trace().emit("url", {{"value", address}}); });
    if (!options.sceneFile.empty()) {
        e.loadSceneFile(options.sceneFile);
    } else {
        const std::string name = options.scene.empty() ? e.buildList().nameAt(0) : options.scene;
        if (e.buildList().indexOf(name) < 0)
            throw eng::LoadError("scene '" + name + "' is not in the build list");
        e.loadScene(name);
    }
    // A broken start scene is reported before the first frame.
    e.applyPendingLoad();
}

GameSession::~GameSession() { eng::platform::setOpenAddressHandler(nullptr); }

void GameSession::frame() { engine_->frame(options_.dt); }

void GameSession::runToEnd() {
    long frames = 0;
    if (options_.frames) {
        frames = *options_.frames;
    } else {
        const double seconds = options_.seconds.value_or(10.0);
        frames = static_cast<long>(std::ceil(seconds / options_.dt - 1e-9));
    }
    for (long i = 0; i < frames; ++i) frame();
}

nlohmann::json GameSession::report() const {
    const eng::Engine& e = *engine_;
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine_->prefs().values()) prefs[key] = value;
    std::map<std::string, int> tags;
    e.forEachObject([&](eng::GameObject& o) {
        if (o.activeInHierarchy()) ++tags[o.tag()];
    });
    nlohmann::json level = levelStateReport();
    return {{"scene", e.sceneName()},       {"buildIndex", e.sceneBuildIndex()},
            {"frame", e.frameCount()},      {"t", e.realTime()},
            {"gt", e.time()},               {"timeScale", e.timeScale()},
            {"flags", {{"GamePlaying", level["GamePlaying"]}, {"GameOver", level["GameOver"]},
                       {"GameWin", level["GameWin"]}}},
            {"_hak", level["_hak"]},        {"prefs", prefs},
            {"tags", tags}};
}

int runHeadless(const Options& options) {
    try {
        GameSession session(options);
        session.runToEnd();
        if (options.report) std::printf("%s\n", session.report().dump().c_str());
        return 0;
    } catch (const eng::LoadError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 2;
    }
}
