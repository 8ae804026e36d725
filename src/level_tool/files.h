// The level tools' files: the build list, the names the level base template takes, the
// descriptions of a folder, and the scene text a description makes. Shared by make_levels, which
// writes the scenes, and level_bot, which plays them and must know they are current.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "level_tool/description.h"
#include "level_tool/palette.h"

namespace levels {

// The build list's scene names by build index.
std::vector<std::string> buildList(const std::string& assets);

// How a JSON file is read: readJsonFile, or the game's own reader (which needs no second
// parser in the page's program).
using JsonReader = std::function<Json(const std::string& file)>;

// The names group names must not take: the tool's own objects and every object of the level base.
std::set<std::string> reservedNames(const std::string& assets,
                                    const JsonReader& read = readJsonFile);

struct LevelEntry {
    int number;
    std::filesystem::path description;
};

// N of a file named "LevelN.json" (N from 1, without leading zeros), else 0.
int levelNumberOf(const std::string& name);

// The LevelN.json files of a folder, by number; a missing folder is a DescriptionError.
std::vector<LevelEntry> descriptionFiles(const std::string& folder);

// The whole content of a file ("" when it cannot be read).
std::string fileText(const std::filesystem::path& file);

// What the level tool needs besides a description: the build list, the reserved names, the look.
struct LevelContext {
    std::string assets;
    std::vector<std::string> build;
    std::set<std::string> reserved;
    Palette palette;
    std::string buildFile;
};

// Reads the build list and level base under `assets` and the palette beside the descriptions.
LevelContext levelContext(const std::string& descriptions, const std::string& assets);

// The scene text a read description makes for level `number`.
std::string sceneText(const Description& d, int number, const LevelContext& c);

// Where the scene of level `number` is written.
std::filesystem::path scenePath(const std::string& scenes, int number);

}  // namespace levels
