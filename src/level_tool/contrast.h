// Whether a level's walls can be seen: every wall (a group's lines and its wall balls) must stand
// at least the palette's minimum (3 to 1) against the backdrop it lies on, measured as WCAG's
// contrast of relative luminance, in every shade its picture draws it in against every shade the
// backdrop takes over the play field. Computed from the palette alone, for the level's scheme.
#pragma once

#include <string>
#include <vector>

#include "level_tool/description.h"
#include "level_tool/palette.h"

namespace levels {

// The relative luminance (0 black to 1 white) of an sRGB colour.
double relativeLuminance(const Rgba& colour);
// The contrast ratio (1 to 21) of two relative luminances.
double contrastRatio(double a, double b);

// One kind of wall of a group and the least ratio it stands against the backdrop.
struct WallContrast {
    std::string group;  // its name
    std::string key;    // where it is in the description ("rings[1]")
    std::string wall;   // "lines", "glow lines", "wall balls" or "glow wall balls"
    double ratio = 21;
};

// Every kind of wall the level has, in description order.
std::vector<WallContrast> wallContrasts(const Description& d, const Palette& p);

// Raises a DescriptionError naming the group, the wall and its ratio when a wall of the level
// stands below the palette's minimum.
void checkWallContrast(const Description& d, const Palette& p);

}  // namespace levels
