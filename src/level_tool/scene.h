// Turns a level description into the level's scene: an instance of Prefabs/LevelBase whose
// overrides set the rules and the look and fill "Alanlar" with the ball groups (rings, turning
// areas, satellites), plus the outer ring. Balls are instances of the piece templates, named
// Ball (k) / BallGlow (k) in child order, each with the line that joins it to the next ball.
#pragma once

#include <set>
#include <string>

#include "level_tool/description.h"
#include "level_tool/json.h"
#include "level_tool/palette.h"

namespace levels {

inline constexpr const char* kLevelRoot = "Level";
inline const std::string kGroupsPath = std::string(kLevelRoot) + "/Alanlar/";
// Objects the tool adds besides the template's: group names must not take them.
inline const std::set<std::string> kToolObjectNames = {"OuterRing", "TimeLimit"};

// The scene of one level, named `name` at `buildIndex`.
Json sceneOf(const Description& d, const Palette& p, const std::string& name, int buildIndex);
// The same for a level that shows no tutorial guide (a daily level; a description that names a
// guide is a DescriptionError).
Json sceneWithoutGuide(const Description& d, const Palette& p, const std::string& name,
                       int buildIndex);

}  // namespace levels
