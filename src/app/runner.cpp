// The game session: engine set-up, the start scene, frames, screenshots, the report.
#include "app/runner.h"

#include <cstdio>
#include <map>
#include <vector>

#include "app/fresh_start.h"
#include "app/game_types.h"
#include "daily/daily_scene.h"
#include "daily/daily_streak.h"
#include "described/described_levels.h"
#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"
#include "engine/io/recording.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/runtime/make_engine.h"
#include "engine/ui/input_player.h"
#include "engine/ui/input_recorder.h"
#include "engine/ui/key_input.h"
#include "engine/ui/scripted_taps.h"
#include "level/level_state_trace.h"
#include "level_tool/calendar.h"
#include "progress/plays.h"
#include "progress/results.h"
#include "services/saved_values.h"
#include "services/settings.h"

namespace {
// Real time is a sum of frame times: the frame of a screenshot at 0.05 s must not slip by a
// hair's rounding (the same tolerance as scripted taps).
constexpr double kTimeTolerance = 1e-9;
// Where a player goes when a broken file stops what they were doing.
constexpr const char* kMainPage = "AnaSayfa";
constexpr const char* kNoticeFont = "Fonts/Comfortaa-Bold";
constexpr double kNoticeSeconds = 12;
// A window plays a recording at its own pace: at most this many recorded frames in one of its
// frames, and at most this much real time owed (or the next recorded frame's, when longer).
constexpr int kMostFramesPaced = 8;
constexpr double kMostPacing = 0.25;
}  // namespace

GameSession::GameSession(const Options& options, const Prepare& prepare, bool forPlayer)
    : options_(options), forPlayer_(forPlayer) {
    registerAllTypes();
    forgetEarlierSessions();
    eng::platform::setLanguageOverride(options.lang);
    std::optional<eng::platform::LocalDate> today;
    if (options.today) {
        const levels::Date d = levels::dateOfDay(*options.today);
        today = eng::platform::LocalDate{d.year, d.month, d.day};
    }
    eng::platform::setLocalDateOverride(today);
    today_ = deviceToday();
    eng::EngineConfig config;
    config.assetFolders = options.assetFolders;
    if (!config.assetFolders.empty()) config.assetFolders.push_back(eng::defaultAssetFolder());
    config.prefsPath = options.prefsPath;
    config.prefRanges = game::savedValueRange;
    config.seed = options.seed.value_or(0);
    config.screenWidth = options.width;
    config.screenHeight = options.height;
    engine_ = eng::makeEngine(config);
    eng::Engine& e = *engine_;
    // The stored choice of language, the levels shipped as descriptions (the page's), and the
    // daily level's scene with the day asked for.
    settings::applyLanguage(e);
    installDescribedLevels(e);
    installDailyLevels(e);
    chooseDailyDay(options.dailyDay);
    watchLevelState(e.trace());
    if (!options.taps.empty()) e.addSystem(std::make_unique<eng::ScriptedTaps>(e, options.taps));
    // A recording's keys go down before the key input makes them the frame's.
    e.addSystem(std::make_unique<eng::InputPlayer>(e));
    e.addSystem(std::make_unique<eng::KeyInput>());
    if (prepare) prepare(e);
    if (options.screenshotAt && !e.system<eng::RenderSystem>()) {
        // No window: the screenshot is drawn in memory, by the same drawing as a window's.
        shotTarget_ = std::make_unique<eng::SurfaceTarget>(options.width, options.height);
        if (!shotTarget_->ok())
            throw OutputError(options.screenshotPath + ": " + shotTarget_->error());
        e.addSystem(std::make_unique<eng::RenderSystem>(e, shotTarget_->renderer()));
    }
    // Last: it records what every other system has queued for the frame.
    auto recording = std::make_unique<eng::InputRecorder>(e);
    eng::InputRecorder* recorder = recording.get();
    e.addSystem(std::move(recording));
    if (options.replay) startReplay(*options.replay);
    if (!options.tracePath.empty() && !engine_->trace().open(options.tracePath))
        throw OutputError("the trace: " + engine_->trace().error());
    // The player's stores open now: a damaged file is reported as the game starts, and a run's
    // recording starts from them.
    progress::Results{e};
    progress::Plays{e};
    dailyStore(e);
    // A save that fails is said on standard error by its store; a player sees it too.
    auto tell = [this](const std::string& message) {
        if (forPlayer_) tellPlayer(message);
    };
    e.prefs().onProblem = tell;
    for (const auto& [name, store] : e.stores()) store->onProblem = tell;
    if (!options.recordPath.empty()) recorder->keepEverything(runStart());
    eng::platform::setOpenAddressHandler([this](const std::string& address) {
        engine_->trace().emit("url", {{"value", address}});
        if (forPlayer_) eng::platform::openWithSystem(address);
    });
    // A play starts in the frame its scene loads, as it did when it was recorded.
    const bool loadInFirstFrame = options.replay && options.replay->kind == "play";
    if (!options.sceneFile.empty()) {
        e.loadSceneFile(options.sceneFile);
    } else {
        const std::string name = options.scene.empty() ? e.buildList().nameAt(0) : options.scene;
        // A recording names the file it came from: the scene is its.
        const std::string from = options.replay ? options.replayPath + ": " : std::string();
        if (!e.hasScene(name) && e.buildList().indexOf(name) < 0)
            throw eng::LoadError(from + "scene '" + name + "' is not in the build list");
        if (!e.hasScene(name))
            throw eng::LoadError(from + "scene '" + name + "' has no scene file (Scenes/" + name +
                                 ".json in the asset folders)");
        e.loadScene(name);
    }
    // A broken start scene is met before the first frame.
    if (loadInFirstFrame) return;
    try {
        e.applyPendingLoad();
    } catch (const eng::LoadError& error) {
        if (!wentOnAfter(error.what())) throw;
    }
}

void GameSession::startReplay(const eng::Recording& replay) {
    eng::Engine& e = *engine_;
    const eng::RecordingStart& start = replay.start;
    auto entriesOf = [](const nlohmann::json& object) {
        std::map<std::string, nlohmann::json> out;
        for (const auto& [key, value] : object.items()) out[key] = value;
        return out;
    };
    if (const std::string problem = e.prefs().loadValues(entriesOf(start.prefs)); !problem.empty())
        throw eng::LoadError(options_.replayPath + ": broken: start.prefs: " + problem);
    for (const auto& [name, entries] : start.stores.items()) e.seedStore(name, entriesOf(entries));
    if (replay.kind == "play") {
        if (!e.hasScene(start.scene))
            throw eng::LoadError(options_.replayPath + ": scene '" + start.scene +
                                 "' is not a scene of the game");
        // A play began with a scene load in a running game: what outlives a load (the sound
        // service) was there already. Loading its scene once, untraced, puts it there.
        e.loadScene(start.scene);
        e.applyPendingLoad();
    }
    e.restoreClocks(
        {start.frame, start.realTime, start.gameTime, start.physicsTime, start.timeScale});
    e.random().restore(start.seed, start.drawn);
    e.trace().restoreWatchState(start.trace);
    e.system<eng::InputPlayer>()->playRun(replay);
}

eng::RecordingStart GameSession::runStart() const {
    const eng::Engine& e = *engine_;
    eng::RecordingStart start;
    start.scene = options_.sceneFile.empty()
                      ? (options_.scene.empty() ? e.buildList().nameAt(0) : options_.scene)
                      : std::string();
    start.sceneFile = options_.sceneFile;
    start.seed = e.random().seedValue();
    start.drawn = e.random().drawn();
    start.width = e.screenWidth();
    start.height = e.screenHeight();
    start.lang = eng::platform::deviceLanguage();
    for (const auto& [key, value] : e.prefs().entries()) start.prefs[key] = value;
    for (const auto& [name, store] : e.stores()) {
        start.stores[name] = nlohmann::json::object();
        for (const auto& [key, value] : store->entries()) start.stores[name][key] = value;
    }
    return start;
}

std::string GameSession::saveRecording() const {
    if (options_.recordPath.empty()) return {};
    eng::Recording run = engine_->system<eng::InputRecorder>()->run();
    // The Today button and the daily level play the day they were given: a replay needs them.
    run.info["today"] = levels::dateText(levels::dateOfDay(today_));
    if (options_.dailyDay)
        run.info["daily"] = levels::dateText(levels::dateOfDay(*options_.dailyDay));
    // The error names the file and says it is left as it was.
    return eng::writeWholeFile(options_.recordPath, eng::recordingJson(run).dump() + "\n");
}

GameSession::~GameSession() {
    eng::platform::setOpenAddressHandler(nullptr);
}

void GameSession::frame() {
    const auto* player = engine_->system<eng::InputPlayer>();
    step(player->playing() ? player->nextSeconds() : options_.dt, false);
}

void GameSession::frame(double realSeconds, bool draw) {
    // Hours between two frames are one frame of the longest a recording holds.
    realSeconds = std::min(realSeconds, eng::kLongestRecordedFrame);
    const auto* player = engine_->system<eng::InputPlayer>();
    if (!player->playing()) {
        pacing_ = 0;
        step(realSeconds, draw);
        return;
    }
    // A hitch of the window's clock does not make the recording race to catch up; a recorded
    // frame longer than the hitch allowed comes when its time has passed.
    pacing_ = std::min(pacing_ + realSeconds, std::max(kMostPacing, player->nextSeconds()));
    bool drawn = false;
    for (int n = 0; n < kMostFramesPaced && player->playing() &&
                    pacing_ + kTimeTolerance >= player->nextSeconds();
         ++n) {
        const double seconds = player->nextSeconds();
        pacing_ -= seconds;
        const bool last = !(pacing_ + kTimeTolerance >= seconds);
        step(seconds, draw && last);
        drawn = drawn || (draw && last);
    }
    if (draw && !drawn) engine_->redraw();  // no frame was due: the window shows the last again
}

void GameSession::step(double realSeconds, bool draw) {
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

bool GameSession::saveStores() {
    eng::Engine& e = *engine_;
    const bool saved = e.saveStoresBeforeClosing();
    if (saved || told_) return saved;
    told_ = true;
    // Each store said its own line on standard error; the trace keeps them, and the player is
    // told once.
    std::vector<std::string> problems;
    if (!e.prefs().closingProblem().empty()) problems.push_back(e.prefs().closingProblem());
    for (const auto& [name, store] : e.stores())
        if (!store->closingProblem().empty()) problems.push_back(store->closingProblem());
    for (const std::string& problem : problems) e.trace().emit("error", {{"message", problem}});
    if (forPlayer_ && !problems.empty())
        tellPlayer(problems.front() +
                   (problems.size() > 1
                        ? " (and " + std::to_string(problems.size() - 1) + " more files likewise)"
                        : std::string()));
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
    e.saveStoresNow();  // what was won before the error stays won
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
    if (options_.replay) {
        const auto* player = engine_->system<eng::InputPlayer>();
        while (player->playingRun() && !engine_->quitRequested()) frame();
        return;
    }
    const long frames = headlessFrameCount(options_);
    for (long i = 0; i < frames && !engine_->quitRequested(); ++i) frame();
}

bool GameSession::timeIsUp() const {
    if (options_.replay) return !engine_->system<eng::InputPlayer>()->playingRun();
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
                          {"stores", stores},
                          {"tags", tags}};
    // The stores hold what the game did; a key that did not reach its file is named apart.
    nlohmann::json unsaved = nlohmann::json::object();
    if (!engine_->prefs().unsaved().empty()) unsaved["prefs"] = engine_->prefs().unsaved();
    for (const auto& [name, store] : engine_->stores())
        if (!store->unsaved().empty()) unsaved[name] = store->unsaved();
    if (!unsaved.empty()) out["unsaved"] = unsaved;
    return out;
}

int finishRun(GameSession& session, const Options& options) {
    // Saved before the report, so that the report says what reached the files.
    const bool saved = session.saveStores();
    if (options.report &&
        (std::printf("%s\n", session.report().dump().c_str()) < 0 || std::fflush(stdout) != 0)) {
        std::fprintf(stderr, "game: cannot write the report to standard output\n");
        return 2;
    }
    if (const std::string error = session.saveRecording(); !error.empty()) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    if (const std::string error = session.closeTrace(); !error.empty()) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return 2;
    }
    // Each broken file, and a store that could not be saved, was reported when it was met.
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
