/*
 * Builds level scenes from their descriptions at load time. Installation goes through the build
 * list once and registers a source for each level that has a description but no scene file. When
 * such a level loads, its source calls describedScene, which reads the description again but takes
 * the palette and the reserved names from the LevelLook resource.
 */
#include "described/described_levels.h"

#include "described/level_look.h"
#include "engine/base/load_error.h"
#include "level_tool/scene.h"

namespace eng {

std::shared_ptr<LevelLook> ResourceKind<LevelLook>::load(const std::string& file,
                                                         const std::string&, Resources& resources) {
    try {
        auto look = std::make_shared<LevelLook>();
        look->palette =
            paletteThroughResources(resources, file, engineJsonReader("level palette")(file));
        look->reserved = levelBaseNames(resources, file + ": the level descriptions");
        return look;
    } catch (const levels::DescriptionError& e) {
        // The level tool's own error type is turned into the engine's, so callers have one kind of
        // load failure to handle.
        throw LoadError(e.what());
    }
}

}  // namespace eng

namespace {
std::string descriptionPath(const std::string& name) {
    return std::string(kLevelDescriptions) + "/" + name;
}
}  // namespace

nlohmann::json describedScene(eng::Resources& resources, const std::string& name, int buildIndex) {
    const std::string file = resources.locate(descriptionPath(name), ".json");
    if (file.empty())
        throw eng::LoadError(name + ": no " + descriptionPath(name) + ".json in the asset folders");
    const auto look = resources.load<LevelLook>(descriptionPath("palette"));
    if (!look)
        throw eng::LoadError(file + ": no " + descriptionPath("palette") +
                             ".json in the asset folders to draw it in");
    try {
        // Reading needs the reserved names, so the look is loaded before the description is
        // parsed.
        const levels::Description d = levels::readDescription(
            file, engineJsonReader("level description")(file), look->reserved);
        return nlohmann::json(levels::sceneOf(d, look->palette, name, buildIndex));
    } catch (const levels::DescriptionError& e) {
        throw eng::LoadError(e.what());
    }
}

void installDescribedLevels(eng::Engine& engine) {
    const eng::BuildList& list = engine.buildList();
    eng::Resources& resources = engine.resources();
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = list.nameAt(static_cast<int>(i));
        // A scene file takes precedence, and a level with neither file gets no source here.
        if (!resources.locate("Scenes/" + name, ".json").empty() ||
            resources.locate(descriptionPath(name), ".json").empty())
            continue;
        // `name` and `i` are copied because the source runs long after this loop; `resources` is
        // held by reference and must live as long as the source can be called.
        engine.addSceneSource(name, [&resources, name, i] {
            return describedScene(resources, name, static_cast<int>(i));
        });
    }
}
