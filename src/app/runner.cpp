// The game session: engine set-up, the start scene, frames, screenshots, the report.
#include "app/runner.h"

#include <cstdio>
#include <map>

#include "app/fresh_start.h"
#include "app/game_types.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/runtime/make_engine.h"
#include "engine/ui/key_input.h"
#include "engine/ui/scripted_taps.h"
#include "level/level_state_trace.h"
#include "services/saved_values.h"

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
    forgetEarlierSessions();
    eng::platform::setLanguageOverride(options.lang);
    eng::EngineConfig config;
    config.assetFolders = options.assetFolders;
    if (!config.assetFolders.empty()) config.assetFolders.push_back(eng::defaultAssetFolder());
    config.prefsPath = options.prefsPath;
    config.prefRanges = game::savedValueRange;
    config.seed = options.seed.value_or(0);
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    engine_ = eng::makeEngine(config);
    if (!options.tracePath.empty() && !engine_->trace().open(options.tracePath))
        throw OutputError("the trace: " + engine_->trace().error());
    eng::Engine& e = *engine_;
    // A save that fails is said on standard error by the store; a player sees it too.
    e.prefs().onProblem = [this](const std::string& message) {
        if (forPlayer_) tellPlayer(message);
    };
    watchLevelState(e.trace());
    if (!options.taps.empty()) e.addSystem(std::make_unique<eng::ScriptedTaps>(e, options.taps));
    e.addSystem(std::make_unique<eng::KeyInput>());
    if (prepare) prepare(e);
    if (options.screenshotAt && !e.system<eng::RenderSystem>()) {
        // No window: the screenshot is drawn in memory, by the same drawing as a window's.
        shotTarget_ = std::make_unique<eng::SurfaceTarget>(options.width, options.height);
        if (!shotTarget_->ok())
            throw OutputError(options.screenshotPath + ": " + shotTarget_->error());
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
    // A trace with a hole is no record of the run: it ends here.
    if (!engine_->trace().error().empty())
        throw OutputError("the trace: " + engine_->trace().error());
    if (!shoot) return;
    std::string error;
    if (!eng::saveScreenshot(engine_->system<eng::RenderSystem>()->renderer(),
                             options_.screenshotPath, error))
        throw OutputError(error.find(options_.screenshotPath) != std::string::npos
                              ? error
                              : options_.screenshotPath + ": " + error);
    screenshotTaken_ = true;
}

bool GameSession::savePreferences() {
    eng::PrefStore& prefs = engine_->prefs();
    const bool saved = prefs.saveBeforeClosing();
    if (!saved && !told_) {
        told_ = true;
        engine_->trace().emit("error", {{"message", prefs.closingProblem()}});
    }
    return saved;
}

std::string GameSession::closeTrace() {
    eng::Trace& trace = engine_->trace();
    return trace.close() ? std::string() : "the trace: " + trace.error();
}

void GameSession::tellPlayer(const std::string& message) {
    if (auto* render = engine_->system<eng::RenderSystem>())
        render->showNotice(message, kNoticeFont, kNoticeSeconds);
}

bool GameSession::wentOnAfter(const std::string& message) {
    eng::Engine& e = *engine_;
    e.trace().emit("error", {{"message", message}});
    e.prefs().flushNow();  // what was won before the error stays won
    if (!forPlayer_) return false;
    std::fprintf(stderr, "game: %s\n", message.c_str());
    ++failures_;
    tellPlayer(message);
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
    std::map<std::string, int> tags;
    e.forEachObject([&](eng::GameObject& o) {
        if (o.activeInHierarchy()) ++tags[o.tag()];
    });
    nlohmann::json level = levelStateReport();
    nlohmann::json out = {{"scene", e.sceneName()},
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
                          {"tags", tags}};
    // The store holds what the game did; a key that did not reach the file is named apart.
    if (!engine_->prefs().unsaved().empty()) out["unsaved"] = engine_->prefs().unsaved();
    return out;
}

int finishRun(GameSession& session, const Options& options) {
    // Saved before the report, so that the report says what reached the file.
    const bool saved = session.savePreferences();
    if (options.report &&
        (std::printf("%s\n", session.report().dump().c_str()) < 0 || std::fflush(stdout) != 0)) {
        std::fprintf(stderr, "game: cannot write the report to standard output\n");
        return 2;
    }
    if (const std::string error = session.closeTrace(); !error.empty()) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    // Each broken file, and an unsaved preference file, was reported when it was met.
    if (session.failures() > 0 || !saved) return 2;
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
    } catch (const OutputError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        return 2;
    }
}
