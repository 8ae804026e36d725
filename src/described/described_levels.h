// The numbered levels shipped as their descriptions rather than as scene files: an asset folder
// holding Levels/LevelN.json (as tools/levels has them) and Levels/palette.json, as the page
// ships them, since a description is a twentieth of its scene. The engine builds such a level's
// scene at each load of it with the level tool's scene maker: the scene make_levels writes, so
// the level plays as from its file (tests/described_levels_test.cpp holds every level to that).
// A level whose scene file is in the asset folders (the desktop) is read from it as before.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "level_tool/palette.h"

inline constexpr const char* kLevelDescriptions = "Levels";

// What every description is drawn with, read once: the palette (Levels/palette.json) and the
// names of the level base's objects, which no group may take.
struct LevelLook {
    levels::Palette palette;
    std::set<std::string> reserved;
};

namespace eng {
template <>
struct ResourceKind<LevelLook> {
    static constexpr const char* kind = "level palette";
    static constexpr const char* extension = ".json";
    static std::shared_ptr<LevelLook> load(const std::string& file, const std::string& path,
                                           Resources& resources);
};
}  // namespace eng

// The scene level `name` ("Level7") makes from Levels/<name>.json, at `buildIndex`; LoadError
// when the description or the palette is missing or broken (naming the file and the key).
nlohmann::json describedScene(eng::Resources& resources, const std::string& name, int buildIndex);

// Makes every build-list scene that has a description but no scene file in the asset folders a
// scene the engine builds from its description.
void installDescribedLevels(eng::Engine& engine);
