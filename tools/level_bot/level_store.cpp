/*
 * Reads level descriptions, refuses those whose scene is out of date, and writes proven plans
 * back. The context loaded by the constructor serves both read and writePlan, so the scene text
 * that read compares and the one writePlan stores are made in the same way. A LevelFile from read
 * is what writePlan expects.
 */
#include "level_store.h"

#include <filesystem>
#include <stdexcept>

#include "engine/base/whole_file.h"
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

std::vector<int> planFrames(const levels::Plan& plan) {
    std::vector<int> taps;
    for (double t : plan.taps) taps.push_back(tapFrame(t));
    return taps;
}

std::vector<int> planFrames(const LevelFile& level) {
    return level.description.plan ? planFrames(*level.description.plan) : std::vector<int>{};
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
    std::error_code ec;
    if (!fs::exists(level.path, ec))
        throw levels::DescriptionError(level.path, "no such level description");
    level.json = levels::readJsonFile(level.path);
    level.description = levels::readDescription(level.path, context_.reserved);
    const fs::path scene = levels::scenePath(folders_.scenes, number);
    // The scene is made again in memory and compared as text, so any difference counts as stale.
    // The existence test comes first so that a missing file is never opened.
    if (!fs::exists(scene, ec) ||
        levels::fileText(scene) != levels::sceneText(level.description, number, context_))
        throw levels::DescriptionError(
            scene.string(), "not made from " + level.path + " as it stands; run make_levels");
    return level;
}

std::vector<std::string> LevelStore::gameAssets() const {
    // A bare "Scenes" has an empty parent, which stands for the current folder.
    const fs::path parent = fs::path(folders_.scenes).parent_path();
    return {parent.empty() ? std::string(".") : parent.string(), folders_.assets};
}

// The JSON in `level` is written back whole, so edits made to the file since read() are lost.
// `level` itself keeps its old plan.
void LevelStore::writePlan(const LevelFile& level, const levels::Plan& plan) const {
    levels::Json json = level.json;
    json.erase(levels::kPlanKey);
    json[levels::kPlanKey] = levels::planJson(plan);
    // A full disk leaves each file as it was, never empty.
    if (const std::string error = eng::writeWholeFile(level.path, levels::formatted(json));
        !error.empty())
        throw std::runtime_error(error);
    // The scene carries the plan (the stars and "Show me" read it), so it is made again with it.
    levels::Description proven = level.description;
    // The description is already on disk here. If the scene cannot be written, read() refuses the
    // level as stale until the scene is made again.
    proven.plan = plan;
    const fs::path scene = levels::scenePath(folders_.scenes, level.number);
    if (const std::string error =
            eng::writeWholeFile(scene.string(), levels::sceneText(proven, level.number, context_));
        !error.empty())
        throw std::runtime_error(error + " (the plan is in " + level.path +
                                 "; run make_levels to make its scene)");
}

}  // namespace bot
