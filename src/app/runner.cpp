// The game session: engine set-up, the start scene, frames, screenshots, the report.
#include "app/runner.h"

#include <cstdio>
#include <map>

#include "app/game_types.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/runtime/make_engine.h"
#include "engine/ui/key_input.h"
#include "engine/ui/scripted_taps.h"
#include "level/level_state_trace.h"

namespace {
// Real time is a sum of frame times: the frame of a screenshot at 0.05 s must not slip by a
// hair's rounding (the same tolerance as scripted taps).
constexpr double kTimeTolerance = 1e-9;
// Where a player goes when a broken file stops what they were doing.
constexpr const char* kMainPage = "AnaSayfa";
constexpr const char* kNoticeFont = "Fonts/Comfortaa-Bold";
constexpr double kNoticeSeconds = 12;
}  // namespace

GameSession::GameSession(const Options& options, const Prepare& prepare, bool forPlayer)
    : options_(options), forPlayer_(forPlayer) {
    registerAllTypes();
    eng::platform::setLanguageOverride(options.lang);
    eng::EngineConfig config;
    config.assetFolders = options.assetFolders;
    if (!config.assetFolders.empty()) config.assetFolders.push_back(eng::defaultAssetFolder());
    config.prefsPath = options.prefsPath;
    config.seed = options.seed.value_or(0);
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    engine_ = eng::makeEngine(config);
    if (!options.tracePath.empty() && !engine_->trace().open(options.tracePath))
        throw eng::LoadError(options.tracePath + ": cannot write the trace file");
    eng::Engine& e = *engine_;
    watchLevelState(e.trace());
    if (!options.taps.empty()) e.addSystem(std::make_unique<eng::ScriptedTaps>(e, options.taps));
    e.addSystem(std::make_unique<eng::KeyInput>());
    if (prepare) prepare(e);
    if (options.screenshotAt && !e.system<eng::RenderSystem>()) {
        // No window: the screenshot is drawn in memory, by the same drawing as a window's.
        shotTarget_ = std::make_unique<eng::SurfaceTarget>(options.width, options.height);
        if (!shotTarget_->ok())
            throw ScreenshotError(options.screenshotPath + ": " + shotTarget_->error());
        e.addSystem(std::make_unique<eng::RenderSystem>(e, shotTarget_->renderer()));
    }
    eng::platform::setOpenAddressHandler([this](const std::string& address) {
        engine_->trace().emit("url", {{"value", address}});
        if (forPlayer_) eng::platform::openWithSystem(address);
    });
    if (!options.sceneFile.empty()) {
        e.loadSceneFile(options.sceneFile);
    } else {
        const std::string name = options.scene.empty() ? e.buildList().nameAt(0) : options.scene;
        if (e.buildList().indexOf(name) < 0)
            throw eng::LoadError("scene '" + name + "' is not in the build list");
        if (!e.hasScene(name))
            throw eng::LoadError("scene '" + name + "' has no scene file (Scenes/" + name +
                                 ".json in the asset folders)");
        e.loadScene(name);
    }
    // A broken start scene is met before the first frame.
    try {
        e.applyPendingLoad();
    } catch (const eng::LoadError& error) {
        if (!wentOnAfter(error.what())) throw;
    }
}

GameSession::~GameSession() {
    eng::platform::setOpenAddressHandler(nullptr);
}

void GameSession::frame() {
    frame(options_.dt, false);
}

void GameSession::frame(double realSeconds, bool draw) {
    const bool shoot = options_.screenshotAt && !screenshotTaken_ &&
                       engine_->realTime() + realSeconds + kTimeTolerance >= *options_.screenshotAt;
    try {
        engine_->frame(realSeconds, draw || shoot);
    } catch (const eng::LoadError& e) {
        if (!wentOnAfter(e.what())) throw;
        return;
    } catch (const std::exception& e) {  // not a file's fault, but the same path
        if (!wentOnAfter(e.what())) throw eng::LoadError(e.what());
        return;
    }
    if (!shoot) return;
    std::string error;
    if (!eng::saveScreenshot(engine_->system<eng::RenderSystem>()->renderer(),
                             options_.screenshotPath, error))
        throw ScreenshotError(options_.screenshotPath + ": " + error);
    screenshotTaken_ = true;
}

bool GameSession::wentOnAfter(const std::string& message) {
    eng::Engine& e = *engine_;
    e.trace().emit("error", {{"message", message}});
    e.saveStoresNow();  // what was won before the error stays won
    if (!forPlayer_) return false;
    std::fprintf(stderr, "game: %s\n", message.c_str());
    ++failures_;
    if (auto* render = e.system<eng::RenderSystem>())
        render->showNotice(message, kNoticeFont, kNoticeSeconds);
    // Nothing of the broken scene runs again: its components stopped half-way.
    const bool inMainPage = e.sceneName() == kMainPage;
    e.unloadScene();
    e.setTimeScale(1);
    if (!inMainPage) e.loadScene(kMainPage);
    return true;
}

void GameSession::runToEnd() {
    const long frames = headlessFrameCount(options_);
    for (long i = 0; i < frames && !engine_->quitRequested(); ++i) frame();
}

bool GameSession::timeIsUp() const {
    if (options_.frames) return engine_->frameCount() >= *options_.frames;
    return options_.seconds && engine_->realTime() + kTimeTolerance >= *options_.seconds;
}

nlohmann::json GameSession::report() const {
    const eng::Engine& e = *engine_;
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& [key, value] : engine_->prefs().values()) prefs[key] = value;
    nlohmann::json stores = nlohmann::json::object();
    for (const auto& [name, store] : engine_->stores())
        for (const auto& [key, value] : store->entries()) stores[name][key] = value;
    std::map<std::string, int> tags;
    e.forEachObject([&](eng::GameObject& o) {
        if (o.activeInHierarchy()) ++tags[o.tag()];
    });
    nlohmann::json level = levelStateReport();
    return {{"scene", e.sceneName()},
            {"buildIndex", e.sceneBuildIndex()},
            {"frame", e.frameCount()},
            {"t", e.realTime()},
            {"gt", e.time()},
            {"timeScale", e.timeScale()},
            {"flags",
             {{"GamePlaying", level["GamePlaying"]},
              {"GameOver", level["GameOver"]},
              {"GameWin", level["GameWin"]}}},
            {"_hak", level["_hak"]},
            {"prefs", prefs},
            {"stores", stores},
            {"tags", tags}};
}

int finishRun(const GameSession& session, const Options& options) {
    if (options.report) std::printf("%s\n", session.report().dump().c_str());
    // Each broken file was reported when it was met.
    if (session.failures() > 0) return 2;
    if (options.screenshotAt && !session.screenshotTaken()) {
        std::fprintf(stderr,
                     "game: %s: the run had no frame at or after %g s; no screenshot written\n",
                     options.screenshotPath.c_str(), *options.screenshotAt);
        return 2;
    }
    return 0;
}

int runHeadless(const Options& options) {
    try {
        GameSession session(options);
        session.runToEnd();
        return finishRun(session, options);
    } catch (const eng::LoadError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 2;
    } catch (const ScreenshotError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 2;
    }
}
