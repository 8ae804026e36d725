// The engine's frame loop, written once in its order, and the engine's own settings. Scene loading,
// object lifetimes, look-ups and routines have files of their own (engine_*.cpp).
#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/load_error.h"
#include "engine/core/type_registry.h"
#include "engine/platform/services.h"

namespace eng {

void Engine::frame(double realSeconds, bool draw) {
    try {
        runFrame(realSeconds, draw);
    } catch (const EmptyReferenceError& e) {
        // The handle knows no context; the step it was reached in does.
        const Component* c = running_.get();
        inFixedStep_ = false;
        running_ = ComponentHandle();
        if (!c) throw;
        throw LoadError(c->gameObject().file() + ": object '" + c->gameObject().path() +
                        "': " + c->type().name + ": " + e.what());
    } catch (...) {
        inFixedStep_ = false;
        running_ = ComponentHandle();
        throw;
    }
}

void Engine::redraw() {
    for (auto& s : systems_) s->draw();
}

void Engine::runFrame(double realSeconds, bool draw) {
    if (pendingPhase_) {
        fixedAccumulator_ = pendingPhase_->fixedAccumulator;
        setTimeScale(pendingPhase_->timeScale);
        random_.restore(pendingPhase_->seed, pendingPhase_->drawn);
        pendingPhase_.reset();
    }
    frameStart_ = clocks();
    frameSeconds_ = realSeconds;
    ++frameCount_;
    realTime_ += realSeconds;
    stampTrace();
    for (auto& s : systems_) s->readInput();                             // 1 input
    applyPendingLoad();                                                  // 2 scene change
    const double realDt = std::min<double>(realSeconds, maxDeltaTime_);  // 3 time
    const double dt = realDt * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    deltaTime_ = static_cast<float>(dt);
    time_ += dt;
    stampTrace();
    runStartSteps();                                // 4 start steps
    runFixedSteps(dt);                              // 5 physics
    for (auto& s : systems_) s->interfaceEvents();  // 6 interface events
    traceWatchedValues();
    runUpdates();  // 7 frame updates
    traceWatchedValues();
    runRoutinesAndCalls();  // 8 routines and delayed calls
    traceWatchedValues();
    runRemovals();  // 9 end of frame: removals, then preference writes
    prefs_->flush();
    for (auto& [name, store] : stores_) store->flush();
    if (draw)
        for (auto& s : systems_) s->draw();  // 10 drawing
}

namespace {
// The preferences' rules: 32-bit integers replacing the value on file, within the game's ranges.
StoreRules preferenceRules(const EngineConfig& config) {
    StoreRules rules;
    rules.range = config.prefRanges;
    return rules;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : resources_(config.assetFolders.empty() ? std::vector<std::string>{defaultAssetFolder()}
                                             : config.assetFolders),
      prefsPath_(config.prefsPath),
      prefs_(std::make_unique<PrefStore>(config.prefsPath, PrefStore::Clock(),
                                         preferenceRules(config))),
      random_(config.seed),
      sceneFile_(internFile("")),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight),
      fixedDeltaTime_(config.fixedDeltaTime),
      maxDeltaTime_(config.maxDeltaTime) {
    prefs_->onChange = [this](const std::string& key, const nlohmann::json& value) {
        trace_.emit("prefs", {{"key", key}, {"value", value}});
    };
    const std::string buildFile = resources_.locate("build", ".json");
    if (!buildFile.empty()) buildList_ = BuildList::fromFile(buildFile);
}

Engine::~Engine() {
    clearScene();
    // The survivors of scene loads go last, the last first.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) removeNow(**it);
    sweepRemoved();
    systems_.clear();
    saveStoresNow();  // the last save is tried even while a failed one waits
}

PrefStore& Engine::store(const std::string& name, const StoreRules& rules) {
    if (auto found = stores_.find(name); found != stores_.end()) return *found->second;
    if (name.empty() ||
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                               "0123456789-_") != std::string::npos)
        throw std::invalid_argument("store name '" + name + "': letters, digits, '-' and '_' only");
    std::string path;
    if (!prefsPath_.empty()) path = storeFileBeside(prefsPath_, name);
    auto& slot = stores_[name];
    slot = std::make_unique<PrefStore>(path, PrefStore::Clock(), rules);
    if (auto seed = storeSeeds_.find(name); seed != storeSeeds_.end()) {
        const std::string problem = slot->loadValues(seed->second);
        if (!problem.empty()) throw LoadError(rules.name + " kept with a recording: " + problem);
    }
    return *slot;
}

void Engine::seedStore(const std::string& name, std::map<std::string, nlohmann::json> entries) {
    if (auto open = stores_.find(name); open != stores_.end()) {
        const std::string problem = open->second->loadValues(entries);
        if (!problem.empty()) throw LoadError(name + " kept with a recording: " + problem);
    }
    storeSeeds_[name] = std::move(entries);
}

void Engine::saveStoresNow() {
    prefs_->flushNow();
    for (auto& [name, store] : stores_) store->flushNow();
}

bool Engine::saveStoresBeforeClosing() {
    // One wait for all: the stores share the folder and its lock, so once one has waited the
    // others only try.
    const double until = platform::nowSeconds() + PrefStore::kClosingLockWait;
    auto waitLeft = [&] { return std::max(0.0, until - platform::nowSeconds()); };
    bool saved = prefs_->saveBeforeClosing(waitLeft());
    for (auto& [name, store] : stores_) saved = store->saveBeforeClosing(waitLeft()) && saved;
    return saved;
}

void Engine::addSystem(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
}

void Engine::setScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Engine::setTimeScale(float scale) {
    if (scale == timeScale_) return;
    timeScale_ = std::max(0.0f, scale);
    trace_.emit("timescale", {{"value", timeScale_}});
}

Engine::Clocks Engine::clocks() const {
    return {frameCount_, realTime_, time_, fixedAccumulator_, timeScale_};
}

void Engine::restoreClocks(const Clocks& c) {
    frameCount_ = c.frame;
    realTime_ = c.realTime;
    time_ = c.time;
    fixedAccumulator_ = c.fixedAccumulator;
    timeScale_ = std::max(0.0f, c.timeScale);
    frameStart_ = c;
    stampTrace();
}

void Engine::restorePhaseAtNextFrame(const Phase& phase) {
    pendingPhase_ = phase;
}

void Engine::refreshOrder() {
    if (!orderDirty_) return;
    updaters_.clear();
    fixedUpdaters_.clear();
    forEachObject([this](GameObject& o) {
        for (auto& c : o.components_) {
            if (c->type_->updates) updaters_.push_back(c.get());
            if (c->type_->fixedUpdates) fixedUpdaters_.push_back(c.get());
        }
    });
    orderDirty_ = false;
}

void Engine::runStartSteps() {
    // Two lists kept from frame to frame: most frames start nothing and keep every waiting
    // component (those on hidden objects), and need not allocate for that.
    std::vector<ComponentHandle>& batch = startBatch_;
    batch.clear();
    batch.swap(pendingStart_);
    std::vector<ComponentHandle>& keep = startKept_;
    keep.clear();
    for (auto& h : batch) {
        Component* c = h.get();
        if (!c || c->started_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->object_->activeInHierarchy()) {
            keep.push_back(h);
            continue;
        }
        c->started_ = true;
        StepScope scope(*this, *c);
        c->Start();
    }
    // Components made during the start steps start next frame, after those still waiting.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(keep);
}

void Engine::runFixedSteps(double dt) {
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        inFixedStep_ = true;
        refreshOrder();
        const std::vector<Component*> order = fixedUpdaters_;  // steps may add components
        for (Component* c : order)
            if (c->started_ && c->enabled_ && c->object_->activeInHierarchy()) {
                StepScope scope(*this, *c);
                c->FixedUpdate();
            }
        for (auto& s : systems_) s->fixedStep(fixedDeltaTime_);
        inFixedStep_ = false;
        traceWatchedValues();
    }
}

void Engine::runUpdates() {
    refreshOrder();
    const std::vector<Component*> order = updaters_;  // updates may add components
    for (Component* c : order)
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy()) {
            StepScope scope(*this, *c);
            c->Update();
        }
}

}  // namespace eng
