// Scene changes: loads carried out at the start of the frame after they were asked for, and
// templates copied into the scene.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_builder.h"
#include "engine/core/template.h"

namespace eng {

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
    std::string file = pendingSceneFile_;
    std::string name = pendingScene_;
    pendingScene_.clear();
    pendingSceneFile_.clear();
    int buildIndex = -1;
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
    std::ifstream in(file);
    if (!in) throw LoadError(file + ": cannot open the scene file");
    Json json = Json::parse(in, nullptr, false);
    if (json.is_discarded()) throw LoadError(file + ": not valid JSON");
    if (!json.is_object()) throw LoadError(file + ": a scene file holds {\"objects\": [...]}");
    if (name.empty()) {
        name = json.contains("name") && json["name"].is_string()
                   ? json["name"].get<std::string>()
                   : std::filesystem::path(file).stem().string();
        if (json.contains("buildIndex")) {
            if (!json["buildIndex"].is_number_integer())
                throw LoadError(file + ": field 'buildIndex': expected an integer");
            buildIndex = json["buildIndex"].get<int>();
        } else {
            buildIndex = std::max(0, buildList_.indexOf(name));
        }
    }

    clearScene();
    sceneName_ = name;
    sceneBuildIndex_ = buildIndex;
    stampTrace();
    trace_.emit("scene", {{"name", name}, {"buildIndex", buildIndex}});
    std::vector<GameObject*> built;
    {
        SceneBuilder builder(*this);
        built = builder.buildScene(json, file);
    }
    for (GameObject* root : built) wake(*root);
}

void Engine::clearScene() {
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->survivesLoads_) doomed.push_back(r.get());
    for (GameObject* o : doomed) removeNow(*o);
    sweepRemoved();
    scheduledRemovals_.erase(std::remove_if(scheduledRemovals_.begin(), scheduledRemovals_.end(),
                                            [](const ObjectRef& r) { return !r; }),
                             scheduledRemovals_.end());
    removalsThisFrame_.clear();
}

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
