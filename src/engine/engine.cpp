/*
 * Runs the game frame by frame over a tree of objects owned through roots_ and each object's
 * children_. frame() fixes the order: input, scene load, clocks, start steps, fixed steps,
 * interface events, updates, routines and delayed calls, removals, drawing. Loads, destroys and
 * start steps are queued when asked for and carried out at their own place in that order, so
 * callbacks can ask for them while lists are being walked. Awake and OnEnable are not queued this
 * way: adding a component to a visible object, spawning or showing an object runs them inside the
 * call.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/load_error.h"
#include "engine/physics_system.h"
#include "engine/scene_builder.h"
#include "engine/template.h"
#include "engine/type_registry.h"
#include "engine/ui_system.h"

namespace eng {
namespace {
// Waits and removals compare float durations with double clocks; this keeps a wait of exactly
// n frames from slipping a frame through rounding.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

Engine::Engine(EngineConfig config)
    : resources_(config.assetFolders.empty() ? std::vector<std::string>{defaultAssetFolder()}
                                             : config.assetFolders),
      prefs_(std::make_unique<PrefStore>(config.prefsPath)),
      random_(config.seed),
      audio_(makeSilentAudioOutput()),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight),
      fixedDeltaTime_(config.fixedDeltaTime),
      maxDeltaTime_(config.maxDeltaTime) {
    // Systems are called in the order they are added, so the interface handles each phase before
    // physics. Both get *this while the constructor is still running, and the build list is not
    // loaded yet at this point.
    addSystem(std::make_unique<InterfaceSystem>(*this));
    prefs_->onChange = [this](const std::string& key, int value) {
        trace_.emit("prefs", {{"key", key}, {"value", value}});
    };
    const std::string buildFile = resources_.locate("build", ".json");
    if (!buildFile.empty()) buildList_ = BuildList::fromFile(buildFile);
    addSystem(std::make_unique<PhysicsSystem>(*this));
}

Engine::~Engine() {
    // Objects go before systems_ because removeNow reports each removal to the systems.
    clearScene();
    // The survivors of scene loads go last; each removal takes its object out of the list.
    while (!roots_.empty()) {
        GameObject& last = *roots_.back();
        // removeNow returns at once for an object already marked removed, which would leave it at
        // the back and keep this loop running forever. detach takes it out, and dropping the
        // returned pointer deletes it.
        if (last.removed_) {
            detach(last);
        } else {
            removeNow(last);
        }
    }
    systems_.clear();
    // OnDestroy callbacks above may still change preferences, so the flush comes last.
    prefs_->flush();
}

void Engine::addSystem(std::unique_ptr<System> system) { systems_.push_back(std::move(system)); }

void Engine::setScreenSize(int width, int height) {
    // Both sizes stay at least 1, since the camera divides by the height.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Engine::setTimeScale(float scale) {
    if (scale == timeScale_) return;
    // A negative scale becomes 0, which stops time_ and deltaTime_ while realTime_ and
    // unscaledDeltaTime_ go on.
    timeScale_ = std::max(0.0f, scale);
    trace_.emit("timescale", {{"value", timeScale_}});
}

// --- scenes ----------------------------------------------------------------------------------

void Engine::loadScene(const std::string& name) {
    pendingScene_ = name;
    // Each kind of request clears the other, so the last call before the next applyPendingLoad
    // wins.
    pendingSceneFile_.clear();
}

void Engine::loadSceneFile(const std::string& file) {
    pendingSceneFile_ = file;
    pendingScene_.clear();
}

void Engine::applyPendingLoad() {
    if (!loadPending()) return;
    // The request is copied and cleared before the load starts, so a load asked for by an Awake
    // below stays pending for the next frame, and a failed load is not tried again.
    std::string file = pendingSceneFile_;
    std::string name = pendingScene_;
    pendingScene_.clear();
    pendingSceneFile_.clear();
    int buildIndex = -1;
    if (file.empty()) {
        buildIndex = buildList_.indexOf(name);
        file = resources_.locate("Scenes/" + name, ".json");
        // A load by name needs both a build list entry and a file; a load by file skips this test.
        if (buildIndex < 0 || file.empty()) {
            // A load of a scene the game does not have leaves the player where they are.
            std::fprintf(stderr, "scene '%s' %s; staying in '%s'\n", name.c_str(),
                         buildIndex < 0 ? "is not in the build list" : "has no scene file",
                         sceneName_.c_str());
            return;
        }
    }
    std::ifstream in(file);
    if (!in) throw LoadError(file + ": cannot open the scene file");
    // With exceptions off, a syntax error gives a discarded value, which the next line turns into
    // a LoadError.
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) throw LoadError(file + ": not valid JSON");
    if (!json.is_object()) throw LoadError(file + ": a scene file holds {\"objects\": [...]}");
    // The name is empty here only for a load by file. Without a "name" field, a file such as
    // levels/Intro.json becomes scene Intro.
    if (name.empty()) {
        name = json.contains("name") && json["name"].is_string()
                   ? json["name"].get<std::string>()
                   : std::filesystem::path(file).stem().string();
        if (json.contains("buildIndex")) {
            if (!json["buildIndex"].is_number_integer())
                throw LoadError(file + ": field 'buildIndex': expected an integer");
            buildIndex = json["buildIndex"].get<int>();
        } else {
            // A scene that is not in the build list gets index 0 instead of -1.
            buildIndex = std::max(0, buildList_.indexOf(name));
        }
    }

    // The errors thrown above leave the current scene in place; from here on it is gone.
    clearScene();
    sceneName_ = name;
    sceneBuildIndex_ = buildIndex;
    stampTrace();
    trace_.emit("scene", {{"name", name}, {"buildIndex", buildIndex}});
    std::vector<GameObject*> built;
    {
        // The inner scope ends the builder before anything wakes, so the first Awake already finds
        // the whole scene built.
        SceneBuilder builder(*this);
        built = builder.buildScene(json, file);
    }
    for (GameObject* root : built) wake(*root);
}

void Engine::clearScene() {
    // removeNow takes entries out of roots_, so the objects to remove are gathered first.
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->survivesLoads_) doomed.push_back(r.get());
    for (GameObject* o : doomed) removeNow(*o);
    // Only entries whose object is gone are dropped; a survivor keeps its scheduled removal.
    scheduledRemovals_.erase(std::remove_if(scheduledRemovals_.begin(), scheduledRemovals_.end(),
                                            [](const ObjectRef& r) { return !r; }),
                             scheduledRemovals_.end());
    removalsThisFrame_.clear();
}

// --- objects ---------------------------------------------------------------------------------

GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    // The parent's children_ or roots_ owns the object; the caller gets a borrowed pointer that
    // ends with the object.
    auto object = std::make_unique<GameObject>(*this, name);
    GameObject* raw = object.get();
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    structureChanged();
    return raw;
}

GameObject* Engine::instantiate(const Template& source, Vec3 position, float rotation,
                                GameObject* parent) {
    GameObject* root = nullptr;
    {
        SceneBuilder builder(*this);
        root = builder.buildTemplate(source, parent);
    }
    // Name, position and rotation are set before wake, so Awake sees the final values. A template
    // root named Bullet becomes "Bullet (Clone)".
    root->setName(root->name() + " (Clone)");
    root->setPosition(position);
    root->setRotation(rotation);
    trace_.emit("spawn", {{"template", source.path},
                          {"name", root->name()},
                          {"at", {position.x, position.y}}});
    // Under a hidden parent nothing wakes yet; activateTree does it once the object is shown.
    if (root->activeInHierarchy()) wake(*root);
    return root;
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->removed_) return;
    if (delay <= 0) {
        // The flag keeps an object destroyed twice from being queued twice. The object stays
        // usable until runRemovals.
        if (!object->removeThisFrame_) {
            object->removeThisFrame_ = true;
            removalsThisFrame_.push_back(object);
        }
        return;
    }
    const double at = time_ + delay;
    // The earliest time wins. At time_ 10, delays of 5, 2 and 8 give 15, then 12, and the 18 is
    // ignored. An infinite removeAt_ means nothing is scheduled yet, so the object enters the list
    // once and later calls just change its time.
    if (at < object->removeAt_) {
        if (object->removeAt_ == std::numeric_limits<double>::infinity())
            scheduledRemovals_.push_back(object);
        object->removeAt_ = at;
    }
}

void Engine::destroy(Component* component) {
    if (!component || component->removeThisFrame_) return;
    component->removeThisFrame_ = true;
    componentRemovals_.push_back(component);
}

namespace {
bool pathMatches(const GameObject& o, const std::vector<std::string_view>& parts, bool anchored) {
    const GameObject* at = &o;
    // Compares from the last part upwards: for A/B/C the object must be C, its parent B and its
    // grandparent A. The i > 0 test leaves `at` on the object matching the first part, which must
    // have no parent when the path is anchored.
    for (size_t i = parts.size(); i-- > 0;) {
        if (!at || at->name() != parts[i]) return false;
        if (i > 0) at = at->parent();
    }
    return !anchored || at->parent() == nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view nameOrPath) const {
    bool anchored = false;
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        anchored = true;
        nameOrPath.remove_prefix(1);
    }
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t slash = nameOrPath.find('/', start);
        // On the last part slash is npos, and substr cuts the oversized length to what is left.
        parts.push_back(nameOrPath.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Depth first through active objects only: a hidden object hides its children too.
    GameObject* found = nullptr;
    std::vector<GameObject*> stack;
    // Pushing in reverse makes the stack pop in list order, so the first match in tree order wins.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty() && !found) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_) continue;
        if (o->name_ == parts.back() && pathMatches(*o, parts, anchored)) found = o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return found;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    const uint32_t id = tagIdOf(tag, false);
    if (id == 0) return out;  // no object was ever given this tag
    std::vector<GameObject*> stack;
    // The same walk as in find, so results come in tree order with parents before their children.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_) continue;
        if (o->tagId_ == id) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

void Engine::attachRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
    structureChanged();
}

std::unique_ptr<GameObject> Engine::detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            // Ownership moves out before the erase, which would otherwise delete the object. The
            // caller now decides whether it lives on, for example through attachRoot.
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            object.parent_ = nullptr;
            structureChanged();
            return owned;
        }
    }
    return nullptr;
}

// --- component life ---------------------------------------------------------------------------

void Engine::componentAdded(Component& c) {
    c.serial_ = nextSerial_++;
    // Hidden or disabled components are queued too; runStartSteps holds them until they can start.
    pendingStart_.push_back(&c);
    structureChanged();
    // While building, or under a hidden object, Awake is left to activateTree. awoken_ is set
    // before the call so that Awake cannot be entered twice, and enabled_ is read after it so that
    // Awake can switch its component off.
    if (!building_ && c.object_->activeInHierarchy()) {
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_) c.OnEnable();
    }
}

void Engine::wake(GameObject& root) { activateTree(root, false); }

// Wakes components that have not had Awake yet. With reenable, as when an object is shown again,
// those already awake get OnEnable once more; without it they are left alone. A hidden child
// returns at once and wakes when it is shown itself.
void Engine::activateTree(GameObject& root, bool reenable) {
    if (!root.active_) return;
    ObjectRef keep(&root);
    // Components may add components or objects, or re-parent objects, while they wake: walk the
    // components by index and the children from a snapshot, so that none is skipped.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (c.enabled_ && keep) c.OnEnable();
        } else if (reenable && c.enabled_) {
            c.OnEnable();
        }
    }
    std::vector<GameObject*> children;
    children.reserve(root.children_.size());
    for (auto& child : root.children_) children.push_back(child.get());
    for (GameObject* child : children) activateTree(*child, reenable);
}

void Engine::objectActivated(GameObject& o) { activateTree(o, true); }

// Children hidden on their own are skipped, as they were disabled when they were hidden. Routines
// are only marked done here, because a routine step may be what hides the object while
// runRoutinesAndCalls walks the list. Delayed calls are untouched and still fire.
void Engine::objectDeactivated(GameObject& o) {
    auto disable = [](GameObject& obj, auto& self) -> void {
        if (!obj.active_ && obj.parent_) return;  // was hidden already
        for (auto& c : obj.components_)
            if (c->awoken_ && c->enabled_) c->OnDisable();
        for (auto& child : obj.children_)
            if (child->active_) self(*child, self);
    };
    for (auto& c : o.components_)
        if (c->awoken_ && c->enabled_) c->OnDisable();
    for (auto& child : o.children_)
        if (child->active_) disable(*child, disable);
    // Hiding an object ends its routines.
    for (auto& r : routines_)
        if (!r.done && (!r.object || !r.object->activeInHierarchy())) r.done = true;
}

// --- routines and delayed calls -------------------------------------------------------------

void Engine::startRoutine(Component& owner, Routine routine) {
    if (!owner.object_->activeInHierarchy()) return;  // a hidden object cannot run routines
    routines_.push_back({&owner, owner.object_, std::move(routine)});
    // The first steps run inside this call, up to the first wait.
    advanceRoutine(routines_.back());
}

void Engine::advanceRoutine(RunningRoutine& r) {
    while (!r.done) {
        // Tested before each step, since the step before may have destroyed or hidden the object.
        if (!r.owner || !r.object || !r.object->activeInHierarchy() ||
            r.next >= r.routine.steps().size()) {
            r.done = true;
            break;
        }
        const Routine::Step& step = r.routine.steps()[r.next++];
        // An action that returns false ends the routine, and its remaining steps do not run.
        if (!step.action()) {
            r.done = true;
            break;
        }
        // A step without a wait runs straight on into the next one. The frame number stops a
        // second advance in the same frame: a routine started by a scene load at time_ 1.00 with a
        // wait of 0.01 is due once the clock moves to 1.02, yet resumes a frame later.
        if (step.wait > 0) {
            r.resumeAt = time_ + step.wait;
            r.yieldedFrame = frameCount_;
            return;
        }
    }
}

void Engine::invoke(Component& owner, const std::string& action, float delay) {
    delayedCalls_.push_back({&owner, action, time_ + std::max(0.0f, delay)});
}

void Engine::runRoutinesAndCalls() {
    // Steps may start routines, which are appended and reached by this index loop; they have
    // already run up to their first wait, so the frame test skips them. Finished ones are erased
    // after the loop.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& r = routines_[i];
        if (r.done || r.yieldedFrame == frameCount_) continue;
        if (time_ + kTimeEpsilon >= r.resumeAt) advanceRoutine(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RunningRoutine& r) { return r.done; }),
                    routines_.end());

    // Due calls are moved out first, so an action that invokes itself with delay 0 runs again next
    // frame instead of looping here. They run in the order they were asked for, not by due time.
    std::vector<DelayedCall> due;
    for (auto it = delayedCalls_.begin(); it != delayedCalls_.end();) {
        if (time_ + kTimeEpsilon >= it->due) {
            due.push_back(std::move(*it));
            it = delayedCalls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due) {
        Component* c = call.owner.get();
        // A call is dropped when its owner is gone, but a disabled or hidden owner still gets it.
        // An unknown action name does nothing.
        if (!c) continue;
        if (const ActionInfo* a = c->type().action(call.action)) a->call(*c, nullptr);
    }
}

// --- the frame --------------------------------------------------------------------------------

const std::vector<Component*>& Engine::updateOrder() {
    if (orderDirty_) {
        order_.clear();
        forEachObject([this](GameObject& o) {
            for (auto& c : o.components_) order_.push_back(c.get());
        });
        orderDirty_ = false;
    }
    return order_;
}

void Engine::runStartSteps() {
    std::vector<ComponentHandle> batch;
    // Swapping leaves pendingStart_ empty to collect components added by the Start calls below.
    batch.swap(pendingStart_);
    std::vector<ComponentHandle> keep;
    for (auto& h : batch) {
        Component* c = h.get();
        if (!c || c->started_) continue;
        if (!c->awoken_ || !c->enabled_ || !c->object_->activeInHierarchy()) {
            keep.push_back(h);
            continue;
        }
        // The update loops skip components without started_, so Start comes before the first
        // Update or FixedUpdate.
        c->started_ = true;
        c->Start();
    }
    // Components made during the start steps start next frame, after those still waiting.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(keep);
}

void Engine::runFixedSteps(double dt) {
    // Leftover time carries over: with steps of 0.02, a dt of 0.05 runs two and keeps 0.01.
    // fixedDeltaTime_ must be above 0 for the loop to end.
    fixedAccumulator_ += dt;
    while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        inFixedStep_ = true;
        // A copy, because a callback may add components and cause order_ to be rebuilt during the
        // walk.
        const std::vector<Component*> order = updateOrder();
        for (Component* c : order)
            if (c->started_ && c->enabled_ && c->object_->activeInHierarchy()) c->FixedUpdate();
        // Systems step after the FixedUpdate calls, so physics works with what those calls have
        // just set.
        for (auto& s : systems_) s->fixedStep(fixedDeltaTime_);
        inFixedStep_ = false;
        observe();
    }
}

void Engine::runUpdates() {
    const std::vector<Component*> order = updateOrder();
    // The flags are read at each component's turn, so one disabled by an earlier Update is skipped
    // in this same frame.
    for (Component* c : order)
        if (c->started_ && c->enabled_ && c->object_->activeInHierarchy()) c->Update();
}

void Engine::removeNow(GameObject& object) {
    if (object.removed_) return;
    // Systems hear of the removal while the object is still whole and in the tree. Then OnDestroy
    // runs for parents before children, and deletion comes last. OnDisable is not called on this
    // path.
    for (auto& s : systems_) s->objectRemoved(object);
    auto markAndEnd = [](GameObject& o, auto& self) -> void {
        // Set before the callbacks, so a destroy or removeNow on this object from its own
        // OnDestroy does nothing.
        o.removed_ = true;
        for (auto& c : o.components_)
            if (c->awoken_) c->OnDestroy();
        for (auto& child : o.children_) self(*child, self);
    };
    markAndEnd(object, markAndEnd);
    std::unique_ptr<GameObject> owned = detach(object);
    owned.reset();
}

void Engine::runRemovals() {
    // Scheduled removals whose time has come, earliest first; then those asked for this frame.
    std::vector<GameObject*> due;
    for (auto it = scheduledRemovals_.begin(); it != scheduledRemovals_.end();) {
        GameObject* o = it->get();
        if (!o) {
            it = scheduledRemovals_.erase(it);
        } else if (o->removeAt_ <= time_ + kTimeEpsilon) {
            due.push_back(o);
            it = scheduledRemovals_.erase(it);
        } else {
            ++it;
        }
    }
    // Objects due at the same time keep the order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](GameObject* a, GameObject* b) { return a->removeAt_ < b->removeAt_; });
    // References replace raw pointers because removing a parent deletes its children, which may
    // come later in this list.
    std::vector<ObjectRef> order(due.begin(), due.end());
    for (auto& r : removalsThisFrame_) order.push_back(r);
    removalsThisFrame_.clear();
    for (auto& r : order) {
        GameObject* o = r.get();
        if (!o || o->removed_) continue;
        trace_.emit("remove", {{"name", o->name_}});
        removeNow(*o);
    }

    std::vector<ComponentHandle> components;
    components.swap(componentRemovals_);
    // Objects went first, so handles to components deleted with them are empty here.
    for (auto& h : components) {
        Component* c = h.get();
        if (!c) continue;
        // A component that never woke gets neither callback.
        if (c->awoken_) {
            if (c->enabled_ && c->object_->activeInHierarchy()) c->OnDisable();
            c->OnDestroy();
        }
        auto& list = c->object_->components_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                   list.end());
        structureChanged();
    }
}

void Engine::frame(double realSeconds, bool draw) {
    ++frameCount_;
    realTime_ += realSeconds;
    stampTrace();
    for (auto& s : systems_) s->readInput();                                   // 1
    applyPendingLoad();                                                        // 2
    // Caps what a long stall adds to game time: with a cap of 0.1, a frame of 0.5 seconds counts
    // as 0.1, or 0.2 at time scale 2. realTime_ takes the full 0.5.
    const double realDt = std::min<double>(realSeconds, maxDeltaTime_);                   // 3
    const double dt = realDt * timeScale_;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    deltaTime_ = static_cast<float>(dt);
    // Moves after the scene load and before the start steps, so steps 4 to 9 share one time_.
    time_ += dt;
    stampTrace();
    runStartSteps();                                                           // 4
    runFixedSteps(dt);                                                         // 5
    for (auto& s : systems_) s->interfaceEvents();                             // 6
    observe();
    runUpdates();                                                              // 7
    observe();
    runRoutinesAndCalls();                                                     // 8
    observe();
    runRemovals();                                                             // 9
    prefs_->flush();
    if (draw)
        for (auto& s : systems_) s->draw();                                    // 10
}

}  // namespace eng
