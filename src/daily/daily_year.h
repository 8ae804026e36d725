// The stored daily levels as the game reads them (the resource "Daily/Levels", made by
// level_bot --daily ... --write): every level read and checked once, with its plan, and the
// palette their scenes are drawn in. A broken file raises LoadError naming the file and the key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/io/resources.h"
#include "level_tool/daily_file.h"
#include "level_tool/palette.h"

inline constexpr const char* kDailyLevels = "Daily/Levels";

struct DailyYear {
    std::string file;
    levels::DailyLevels stored;
    std::vector<levels::Description> descriptions;  // one per stored day
    levels::Palette palette;
};

namespace eng {
template <>
struct ResourceKind<DailyYear> {
    static constexpr const char* kind = "daily levels";
    static constexpr const char* extension = ".json";
    static std::shared_ptr<DailyYear> load(const std::string& file, const std::string& path,
                                           Resources& resources);
};
}  // namespace eng
