// What the level tool needs from the game's asset folders to build a level's scene: a reader of
// JSON files through the engine's own (one JSON parser in the page's program), the names a
// level's groups must leave to the level base's objects, and a palette whose pictures and line
// materials are found through the game's resources. The daily levels and the levels shipped as
// descriptions are both read so.
#pragma once

#include <set>
#include <string>

#include "engine/io/resources.h"
#include "level_tool/files.h"
#include "level_tool/palette.h"

// Reads a JSON file with the engine's reader; `kind` names the file in messages (LoadError).
levels::JsonReader engineJsonReader(const std::string& kind);

// The object names of Prefabs/LevelBase and of the templates it holds; `forWhat` ("the daily
// levels") is named in the LoadError when the template is missing.
std::set<std::string> levelBaseNames(eng::Resources& resources, const std::string& forWhat);

// The palette `json` (from `file`), its pictures and materials found through `resources`; a bad
// palette raises levels::DescriptionError.
levels::Palette paletteThroughResources(eng::Resources& resources, const std::string& file,
                                        const levels::Json& json);
