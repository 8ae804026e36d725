// The engine: owns the scene objects, runs the frame loop in its fixed order, and holds the
// services every component reaches through it (time, resources, preferences, sound, random,
// trace, scenes). One frame:
//   1 input  2 scene change  3 time  4 start steps  5 physics (fixed steps)  6 interface events
//   7 frame updates  8 routines and delayed calls  9 removals, preference writes  10 drawing
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/system.h"
#include "engine/io/build_list.h"
#include "engine/io/prefs.h"
#include "engine/io/resources.h"
#include "engine/io/trace.h"

namespace eng {

struct Template;

struct EngineConfig {
    std::vector<std::string> assetFolders;  // searched in order; empty: the game's own folder
    std::string prefsPath;                  // empty: keep preferences in memory only
    // The values the game's preference keys may hold (StoreRules::range).
    std::function<std::optional<ValueRange>(const std::string&)> prefRanges;
    uint64_t seed = 0;
    float fixedDeltaTime = 0.02f;      // game seconds per physics step
    float maxDeltaTime = 1.0f / 3.0f;  // cap on one frame's real time
    int screenWidth = 1080, screenHeight = 1920;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services
    Resources& resources() { return resources_; }
    PrefStore& prefs() { return *prefs_; }
    const PrefStore& prefs() const { return *prefs_; }
    // A store of the game's own beside the preferences: NAME.json in the preference file's folder
    // (in memory only when the preferences are), opened with `rules` at its first use (later
    // calls return it as it is), saved like the preferences at the end of every frame and when
    // the engine closes. `name` is letters, digits, '-' and '_'.
    PrefStore& store(const std::string& name, const StoreRules& rules = {});
    // The stores opened so far, by name.
    const std::map<std::string, std::unique_ptr<PrefStore>>& stores() const { return stores_; }
    // Values a store kept in memory starts from when it opens (a run played again starts from
    // the values its recording kept); a store already open takes them at once.
    void seedStore(const std::string& name, std::map<std::string, nlohmann::json> entries);
    // Saves the preferences and every store now, even while a failed save waits (an error that
    // stops what the player did).
    void saveStoresNow();
    // The last save of the preferences and every store as the game closes (PrefStore::
    // saveBeforeClosing: a busy lock waited for, what cannot be written kept in a side file and
    // said); returns whether everything was written. Nothing is saved after it.
    bool saveStoresBeforeClosing();
    Random& random() { return random_; }
    const Random& random() const { return random_; }
    Trace& trace() { return trace_; }
    const BuildList& buildList() const { return buildList_; }
    void setBuildList(BuildList list) { buildList_ = std::move(list); }
    void addSystem(std::unique_ptr<System> system);
    template <class S>
    S* system() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // --- screen (pixels); the camera's aspect comes from it
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);
    float screenAspect() const {
        return static_cast<float>(screenWidth_) / static_cast<float>(screenHeight_);
    }

    // --- time
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }  // game seconds
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // This frame's real seconds, capped like deltaTime() but not scaled (menus move while paused).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }          // game seconds since the run began
    double realTime() const { return realTime_; }  // real seconds since the run began
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);
    int frameCount() const { return frameCount_; }

    // The clocks that decide how the coming frames run: what a recorded play starts from.
    struct Clocks {
        int frame = 0;
        double realTime = 0, time = 0;
        double fixedAccumulator = 0;  // game seconds not yet taken by a physics step
        float timeScale = 1;
    };
    Clocks clocks() const;
    // The clocks as this frame began (before its time moved on), and the real seconds it was
    // given.
    const Clocks& frameStart() const { return frameStart_; }
    double frameSeconds() const { return frameSeconds_; }
    // Sets every clock at once, without a trace (a fresh run playing a recorded one, before its
    // first frame).
    void restoreClocks(const Clocks& clocks);
    // At the start of the next frame, before its time moves on, sets the physics steps' phase,
    // the time scale and the random generator (its seed and count): a play watched in a running
    // game starts as that play started.
    struct Phase {
        double fixedAccumulator = 0;
        float timeScale = 1;
        uint64_t seed = 0, drawn = 0;
    };
    void restorePhaseAtNextFrame(const Phase& phase);

    // --- scenes
    const std::string& sceneName() const { return sceneName_; }
    // The file the scene was built from (empty before the first load and after unloadScene).
    const std::string& sceneFile() const { return *sceneFile_; }
    // Whether the scene is one the game made (addSceneSource) rather than read from a file.
    bool sceneMade() const { return sceneMade_; }
    int sceneBuildIndex() const { return sceneBuildIndex_; }
    // Whether `name` is a scene the game can open: in the build list, with a scene file in the
    // asset folders, or one the game makes (addSceneSource). The level select, the next-level
    // button and the command line ask this.
    bool hasScene(const std::string& name) const;
    // What makes a scene the game builds rather than reads (a level made from a description):
    // it returns what the scene's file would hold, or raises LoadError.
    using SceneSource = std::function<nlohmann::json()>;
    // Makes `name` a scene the game builds with `make`, at every load of it (a restart builds it
    // again); its build index is the content's "buildIndex", else the build list's, else 0.
    // Replaces an earlier source of that name.
    void addSceneSource(const std::string& name, SceneSource make);
    // What the game makes for `name` now, or null when it makes no scene of that name (it reads
    // a file, or has none); raises LoadError as the source does.
    nlohmann::json madeScene(const std::string& name) const;
    // Replaces the scene with the build-list scene `name` at the start of the next frame.
    void loadScene(const std::string& name);
    // The same with a scene file outside the build list (its "name" and "buildIndex", else the
    // file's name and the build index of the build-list scene of that name, else 0).
    void loadSceneFile(const std::string& file);
    bool loadPending() const { return !pendingScene_.empty() || !pendingSceneFile_.empty(); }
    // Carries out a pending load now (the first frame also does it); raises LoadError, and then
    // the objects of the broken file are gone again.
    void applyPendingLoad();
    // Removes the scene's objects (but those that survive loads) and any pending load, leaving
    // no scene: what remains when a broken file leaves nothing to go back to.
    void unloadScene();

    // --- objects
    // A new empty object (woken and started like any other); a root when `parent` is null.
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    // Copies a template into the scene at a world position and rotation; the copy is named like
    // the template's root with " (Clone)" appended and is woken at once.
    GameObject* instantiate(const Template& source, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    // Removes the object (with its children) at the end of this frame, or `delay` game seconds
    // from now; of several scheduled removals the earliest wins.
    void destroy(GameObject* object, float delay = 0);
    // Removes one component at the end of this frame.
    void destroy(Component* component);
    // The first active object of that name in scene order; "A/B" finds an active B whose parent is
    // an active A; a leading '/' anchors the path at a root.
    GameObject* find(std::string_view nameOrPath) const;
    // Active objects with the tag, in scene order.
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Calls `visit` for every object in scene order (depth first), active or not.
    template <class F>
    void forEachObject(F&& visit) const {
        for (auto& r : roots_) visitTree(*r, visit);
    }
    // Every component of type T in scene order, active or not.
    template <class T>
    std::vector<T*> componentsOfType() const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }

    // --- the frame loop
    // Runs one frame of `realSeconds` of real time. A broken file met during the frame (a scene,
    // a template, an asset, an object a component needs) ends the frame at once with LoadError;
    // the engine stays usable, for the caller to load another scene or unload this one.
    void frame(double realSeconds, bool draw = false);
    // Draws the last frame again without running one (a window with no recorded frame due).
    void redraw();
    // Asks whoever runs the frames to end the program after this frame (a quit key or button).
    void requestQuit() { quitRequested_ = true; }
    // Whether the game asked to quit.
    bool quitRequested() const { return quitRequested_; }

    // Marks the component whose step runs for as long as it lives, so that an error raised in
    // the step can say whose it was (the engine's own steps, bindings and contacts use it).
    class StepScope {
    public:
        StepScope(Engine& engine, Component& component)
            : engine_(engine), outer_(engine.running_), unwinding_(std::uncaught_exceptions()) {
            engine.running_ = &component;
        }
        // An error on its way out keeps the innermost step marked, for the frame to name it.
        ~StepScope() {
            if (std::uncaught_exceptions() == unwinding_) engine_.running_ = outer_;
        }
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        Engine& engine_;
        ComponentHandle outer_;
        int unwinding_;
    };

    // Objects built from files wake only once the whole file is built.
    void wake(GameObject& root);

private:
    friend class GameObject;
    friend class Component;
    friend class SceneBuilder;

    // Waits and removals compare float durations with double clocks; this keeps a wait of exactly
    // n frames from slipping a frame through rounding.
    static constexpr double kTimeEpsilon = 1e-7;

    struct RunningRoutine {
        ComponentHandle owner;
        ObjectRef object;
        Routine routine;
        size_t next = 0;
        double resumeAt = 0;
        int yieldedFrame = 0;
        bool done = false;
    };
    struct DelayedCall {
        ComponentHandle owner;
        std::string action;
        double due;
    };

    template <class F>
    static void visitTree(GameObject& o, F& visit) {
        visit(o);
        for (size_t i = 0; i < o.children().size(); ++i) visitTree(*o.children()[i], visit);
    }

    void componentAdded(Component& c);
    void activateTree(GameObject& root, bool reenable);
    void objectActivated(GameObject& o);
    void objectDeactivated(GameObject& o);
    void attachRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> detach(GameObject& object);
    void structureChanged() {
        orderDirty_ = true;
        ++lookupVersion_;
    }
    // A tag or an active flag changed: look-ups by tag must walk the scene again.
    void lookupsChanged() { ++lookupVersion_; }
    void startRoutine(Component& owner, Routine routine);
    void invoke(Component& owner, const std::string& action, float delay);
    void advanceRoutine(RunningRoutine& r);

    // The components with frame updates, and those with physics steps, in scene order.
    void refreshOrder();
    void runStartSteps();
    void runFixedSteps(double dt);
    void runUpdates();
    void runRoutinesAndCalls();
    void runRemovals();
    // Ends the object and its children now (their components hear OnDestroy); they leave the
    // scene and are freed at the next sweepRemoved.
    void removeNow(GameObject& object);
    void sweepRemoved();
    void clearScene();
    // Traces the watched values (state flags, shots left) that changed since their last trace.
    void traceWatchedValues() { trace_.emitChangedWatches(); }
    void runFrame(double realSeconds, bool draw);
    // A file name kept for the objects built from it.
    const std::string* internFile(const std::string& file) { return &*files_.insert(file).first; }
    void stampTrace() { trace_.setClock(frameCount_, realTime_, time_); }

    Resources resources_;
    std::string prefsPath_;
    std::unique_ptr<PrefStore> prefs_;
    std::map<std::string, std::unique_ptr<PrefStore>> stores_;
    std::map<std::string, std::map<std::string, nlohmann::json>> storeSeeds_;
    Random random_;
    Trace trace_;
    BuildList buildList_;
    std::vector<std::unique_ptr<System>> systems_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> updaters_, fixedUpdaters_;
    bool orderDirty_ = true;
    // The objects of each tag asked for, as found at a version of the scene: most frames change
    // no tag, flag or parent, and bullets ask for the valid balls every frame.
    struct TagLookup {
        uint64_t version = 0;
        std::vector<GameObject*> objects;
    };
    mutable std::unordered_map<uint32_t, TagLookup> tagLookups_;
    uint64_t lookupVersion_ = 1;
    std::vector<ComponentHandle> pendingStart_;
    std::vector<ComponentHandle> startBatch_, startKept_;  // runStartSteps' lists, kept
    std::deque<RunningRoutine> routines_;  // a deque: starting a routine keeps references valid
    std::vector<DelayedCall> delayedCalls_;
    std::vector<ObjectRef> scheduledRemovals_;
    std::vector<ObjectRef> removalsThisFrame_;
    std::vector<ComponentHandle> componentRemovals_;
    std::vector<GameObject*> sweepParents_;  // parents with removed children still listed
    bool sweepRoots_ = false;                // removed roots still listed
    int building_ = 0;
    uint64_t nextSerial_ = 1;

    std::string sceneName_;
    std::set<std::string> files_;  // before sceneFile_, which points into it
    const std::string* sceneFile_;
    int sceneBuildIndex_ = -1;
    bool sceneMade_ = false;
    ComponentHandle running_;  // the component whose step runs now
    std::string pendingScene_, pendingSceneFile_;
    std::map<std::string, SceneSource> sceneSources_;

    int screenWidth_, screenHeight_;
    float fixedDeltaTime_, maxDeltaTime_;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double time_ = 0, realTime_ = 0, fixedAccumulator_ = 0;
    int frameCount_ = 0;
    Clocks frameStart_;
    double frameSeconds_ = 0;
    std::optional<Phase> pendingPhase_;
    bool inFixedStep_ = false;
    bool quitRequested_ = false;
};

}  // namespace eng
