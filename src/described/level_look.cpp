/*
 * Connects the level tool's readers to the engine's resources, so the tool finds its files through
 * the same asset folders as the game.
 */
#include "described/level_look.h"

#include <filesystem>

#include "engine/base/load_error.h"
#include "engine/io/json_file.h"

levels::JsonReader engineJsonReader(const std::string& kind) {
    // `kind` is captured by copy, since the reader outlives this call.
    return [kind](const std::string& path) { return levels::Json(eng::readJsonFile(path, kind)); };
}

std::set<std::string> levelBaseNames(eng::Resources& resources, const std::string& forWhat) {
    const std::string base = resources.locate("Prefabs/LevelBase", ".json");
    if (base.empty()) throw eng::LoadError(forWhat + " need Prefabs/LevelBase");
    // Two steps up from the template give its asset folder: "assets/Prefabs/LevelBase.json" gives
    // "assets".
    const std::string folder = std::filesystem::path(base).parent_path().parent_path().string();
    return levels::reservedNames(folder, engineJsonReader("template"));
}

levels::Palette paletteThroughResources(eng::Resources& resources, const std::string& file,
                                        const levels::Json& json) {
    levels::PaletteAssets assets;
    assets.where = "in the asset folders";
    assets.picture = [&](const std::string& picture) {
        return !resources.locate(picture, ".png").empty();
    };
    assets.material =
        [&](const std::string& material) -> std::optional<levels::PaletteAssets::File> {
        const std::string found = resources.locate(material, ".json");
        // A missing material is answered with nullopt rather than an error, leaving the outcome to
        // readPalette, which knows the palette entry concerned.
        if (found.empty()) return std::nullopt;
        return levels::PaletteAssets::File{found, engineJsonReader("material")(found)};
    };
    return levels::readPalette(file, json, assets);
}
