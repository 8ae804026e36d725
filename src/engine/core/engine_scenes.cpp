// Scene changes: loads carried out at the start of the frame after they were asked for, and
// templates copied into the scene.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_builder.h"
#include "engine/core/template.h"

namespace eng {
namespace {
// Far beyond any build list, and far enough from the largest int that the next level's number
// (the build index plus one) never overflows.
constexpr int kMaxBuildIndex = 1000000;
}  // namespace

// A scene made by the game counts at once, without being made to find out. A file scene needs both
// a place in the build list and a file, the same pair applyPendingLoad demands before it gives up
// the current scene.
bool Engine::hasScene(const std::string& name) const {
    if (sceneSources_.count(name)) return true;
    return buildList_.indexOf(name) >= 0 && !resources_.locate("Scenes/" + name, ".json").empty();
}

void Engine::addSceneSource(const std::string& name, SceneSource make) {
    sceneSources_[name] = std::move(make);
}

Json Engine::madeScene(const std::string& name) const {
    const auto source = sceneSources_.find(name);
    return source == sceneSources_.end() ? Json() : source->second();
}

// Only notes the request. This and loadSceneFile clear one another's field, so the latest request
// wins and at most one is pending.
void Engine::loadScene(const std::string& name) {
    pendingScene_ = name;
    pendingSceneFile_.clear();
}

void Engine::loadSceneFile(const std::string& file) {
    pendingSceneFile_ = file;
    pendingScene_.clear();
}

void Engine::applyPendingLoad() {
    if (!loadPending()) return;
    // The request is copied and cleared before anything can fail, so a missing scene or a
    // LoadError is not tried again on the next frame. A load asked for while the new objects wake
    // also stays pending instead of being wiped here.
    std::string file = pendingSceneFile_;
    std::string name = pendingScene_;
    pendingScene_.clear();
    pendingSceneFile_.clear();
    int buildIndex = -1;
    Json json;
    // A request by file skips the game's made scenes even when the names match. From here on,
    // end() means the scene came from a file.
    const auto source = file.empty() ? sceneSources_.find(name) : sceneSources_.end();
    if (source != sceneSources_.end()) {
        // Named in messages as the scene it is, made by the game rather than read from a file.
        file = name + " (made by the game)";
        json = source->second();
    } else {
        if (file.empty()) {
            buildIndex = buildList_.indexOf(name);
            file = resources_.locate("Scenes/" + name, ".json");
            if (buildIndex < 0 || file.empty()) {
                // A load of a scene the game does not have leaves the player where they are.
                std::fprintf(stderr, "scene '%s' %s; staying in '%s'\n", name.c_str(),
                             buildIndex < 0 ? "is not in the build list" : "has no scene file",
                             sceneName_.c_str());
                return;
            }
        }
        json = readJsonFile(file, "scene");
    }
    if (!json.is_object()) throw LoadError(file + ": a scene file holds {\"objects\": [...]}");
    // A scene loaded by name from the build list already has its index, so a 'buildIndex' in its
    // file is ignored. Only made scenes and direct file loads read the field.
    if (name.empty() || source != sceneSources_.end()) {
        if (name.empty())
            name = json.contains("name") && json["name"].is_string()
                       ? json["name"].get<std::string>()
                       : std::filesystem::path(file).stem().string();
        if (json.contains("buildIndex")) {
            const Json& index = json["buildIndex"];
            // The range is tested as a double before narrowing: 4294967296 is refused here, where
            // a plain conversion to int could wrap it to 0.
            if (!index.is_number_integer() || index.get<double>() < 0 ||
                index.get<double>() > kMaxBuildIndex)
                throw LoadError(file + ": field 'buildIndex': expected a whole number from 0 to " +
                                std::to_string(kMaxBuildIndex) + ", got " + brief(index));
            buildIndex = index.get<int>();
        } else {
            // A scene outside the build list gets index 0 rather than a negative one.
            buildIndex = std::max(0, buildList_.indexOf(name));
        }
    }

    // The checks above ran with the old scene still standing, so a bad root value or build index
    // throws without touching it. From here on it is gone.
    clearScene();
    sceneName_ = name;
    // Set before building, because GameObject::file() falls back to it for objects with no file of
    // their own.
    sceneFile_ = internFile(file);
    sceneBuildIndex_ = buildIndex;
    sceneMade_ = source != sceneSources_.end();
    stampTrace();
    trace_.emit("scene", {{"name", name}, {"buildIndex", buildIndex}});
    std::vector<GameObject*> built;
    {
        // The builder is destroyed before the first wake, and waking starts only after all roots
        // exist, so waking code can find objects of later roots.
        SceneBuilder builder(*this);
        built = builder.buildScene(json, file);
    }
    for (GameObject* root : built) wake(*root);
}

// Pending requests go too, otherwise the next applyPendingLoad would bring a scene straight back.
void Engine::unloadScene() {
    pendingScene_.clear();
    pendingSceneFile_.clear();
    clearScene();
    sceneName_.clear();
    sceneFile_ = internFile("");
    sceneBuildIndex_ = -1;
    sceneMade_ = false;
}

void Engine::clearScene() {
    // Collected first, so the walk over roots_ does not depend on what removeNow does to that
    // list. Only roots are asked whether they survive; children share their root's fate.
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->survivesLoads_) doomed.push_back(r.get());
    for (GameObject* o : doomed) removeNow(*o);
    sweepRemoved();
    // An object's handle goes empty in its destructor, so this follows the sweep: entries of
    // destroyed objects drop out and those of survivors stay scheduled.
    scheduledRemovals_.erase(std::remove_if(scheduledRemovals_.begin(), scheduledRemovals_.end(),
                                            [](const ObjectRef& r) { return !r; }),
                             scheduledRemovals_.end());
    removalsThisFrame_.clear();
}

// Position and rotation are world values, applied after the copy hangs under its parent and before
// it wakes, so waking code sees the final place. Under an inactive parent the copy is not woken
// here.
GameObject* Engine::instantiate(const Template& source, Vec3 position, float rotation,
                                GameObject* parent) {
    GameObject* root = nullptr;
    {
        SceneBuilder builder(*this);
        root = builder.buildTemplate(source, parent);
    }
    root->setName(root->name() + " (Clone)");
    root->setPosition(position);
    root->setRotation(rotation);
    trace_.emit(
        "spawn",
        {{"template", source.path}, {"name", root->name()}, {"at", {position.x, position.y}}});
    if (root->activeInHierarchy()) wake(*root);
    return root;
}

}  // namespace eng
