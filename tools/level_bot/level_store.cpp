#include "level_store.h"

#include <filesystem>
#include <fstream>

#include "level_game.h"

namespace fs = std::filesystem;

namespace bot {

LevelFolders LevelFolders::of(const std::string& root) {
    LevelFolders f;
    f.descriptions = root + "/tools/levels";
    f.assets = root + "/assets";
    f.scenes = f.assets + "/Scenes";
    return f;
}

std::vector<int> planFrames(const LevelFile& level) {
    std::vector<int> taps;
    if (level.description.plan)
        for (double t : level.description.plan->taps) taps.push_back(tapFrame(t));
    return taps;
}

LevelStore::LevelStore(const LevelFolders& folders)
    : folders_(folders), context_(levels::levelContext(folders.descriptions, folders.assets)) {}

std::vector<int> LevelStore::numbers() const {
    std::vector<int> out;
    for (const auto& entry : levels::descriptionFiles(folders_.descriptions))
        out.push_back(entry.number);
    return out;
}

LevelFile LevelStore::read(int number) const {
    LevelFile level;
    level.number = number;
    level.path =
        (fs::path(folders_.descriptions) / ("Level" + std::to_string(number) + ".json")).string();
    if (!fs::exists(level.path))
        throw levels::DescriptionError(level.path, "no such level description");
    level.json = levels::readJsonFile(level.path);
    level.description = levels::readDescription(level.path, context_.reserved);
    const fs::path scene = levels::scenePath(folders_.scenes, number);
    if (!fs::exists(scene) ||
        levels::fileText(scene) != levels::sceneText(level.description, number, context_))
        throw levels::DescriptionError(
            scene.string(), "not made from " + level.path + " as it stands; run make_levels");
    return level;
}

std::vector<std::string> LevelStore::gameAssets() const {
    const fs::path parent = fs::path(folders_.scenes).parent_path();
    return {parent.empty() ? std::string(".") : parent.string(), folders_.assets};
}

void LevelStore::writePlan(const LevelFile& level, const levels::Plan& plan) const {
    levels::Json json = level.json;
    json.erase(levels::kPlanKey);
    json[levels::kPlanKey] = levels::planJson(plan);
    const std::string temporary = level.path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << levels::formatted(json);
        if (!out) throw levels::DescriptionError(temporary, "cannot write the file");
    }
    fs::rename(temporary, level.path);
    // The scene carries the plan (the stars and "Show me" read it), so it is made again with it.
    levels::Description proven = level.description;
    proven.plan = plan;
    const fs::path scene = levels::scenePath(folders_.scenes, level.number);
    const std::string sceneTemporary = scene.string() + ".new";
    {
        std::ofstream out(sceneTemporary, std::ios::binary);
        out << levels::sceneText(proven, level.number, context_);
        if (!out) throw levels::DescriptionError(sceneTemporary, "cannot write the file");
    }
    fs::rename(sceneTemporary, scene);
}

}  // namespace bot
