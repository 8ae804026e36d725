#include "daily/daily_year.h"

#include <filesystem>

#include "engine/base/load_error.h"
#include "engine/io/json_file.h"
#include "level_tool/files.h"

namespace eng {

std::shared_ptr<DailyYear> ResourceKind<DailyYear>::load(const std::string& file,
                                                         const std::string&, Resources& resources) {
    try {
        auto year = std::make_shared<DailyYear>();
        year->file = file;
        // Read by the engine's reader and handed over: one JSON reader in the page's program.
        auto reader = [](const char* kind) {
            return
                [kind](const std::string& path) { return levels::Json(readJsonFile(path, kind)); };
        };
        year->stored = levels::readDailyLevels(file, reader("daily levels")(file));
        // Group names must stay clear of the level base's objects, as the tool checked.
        const std::string base = resources.locate("Prefabs/LevelBase", ".json");
        if (base.empty()) throw LoadError(file + ": the daily levels need Prefabs/LevelBase");
        const std::string folder = std::filesystem::path(base).parent_path().parent_path().string();
        const std::set<std::string> reserved = levels::reservedNames(folder, reader("template"));
        for (size_t i = 0; i < year->stored.levels.size(); ++i)
            year->descriptions.push_back(levels::dailyDescription(file, year->stored, i, reserved));
        levels::PaletteAssets assets;
        assets.where = "in the asset folders";
        assets.picture = [&](const std::string& picture) {
            return !resources.locate(picture, ".png").empty();
        };
        assets.material =
            [&](const std::string& material) -> std::optional<levels::PaletteAssets::File> {
            const std::string found = resources.locate(material, ".json");
            if (found.empty()) return std::nullopt;
            return levels::PaletteAssets::File{found, reader("material")(found)};
        };
        year->palette = levels::readPalette(file + " (palette)", year->stored.palette, assets);
        return year;
    } catch (const levels::DescriptionError& e) {
        throw LoadError(e.what());
    }
}

}  // namespace eng
