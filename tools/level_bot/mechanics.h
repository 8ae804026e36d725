// What a level asks of the player beyond a plain ring: its mechanics, read from its description,
// and the level where each first appears (the ramp picture marks them; a new mechanic should
// arrive alone, in a level that teaches it).
#pragma once

#include <string>
#include <vector>

#include "level_tool/description.h"

namespace bot {

// The mechanics of one level, in a fixed order (names as the ramp picture shows them).
std::vector<std::string> mechanicsOf(const levels::Description& d);

struct MechanicStart {
    std::string mechanic;
    int level;
};

// For each mechanic, the first of `levels` (in order, with their descriptions) that has it.
std::vector<MechanicStart> firstAppearances(
    const std::vector<std::pair<int, levels::Description>>& levels);

}  // namespace bot
