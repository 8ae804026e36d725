// The look of the levels (tools/levels/palette.json): one palette per colour scheme (LevelRengi
// 0 to 7) with the background, the ball kinds, the outer ring, the launcher and the shot counter,
// how much brighter glow balls are, and the pictures of the pieces once they exist.
#pragma once

#include <array>
#include <map>
#include <string>

#include "level_tool/description.h"

namespace levels {

using Rgba = std::array<double, 4>;

struct Scheme {
    Rgba background{}, backdrop{}, valid{}, wall{}, bomb{}, shielded{}, ring{}, launcher{},
        counter{};
};

// The scheme's colour keys, in one table for reading and for the ball kinds.
extern const std::map<std::string, Rgba Scheme::*> kSchemeColours;

struct Palette {
    double glowLift = 0.3;  // glow balls: this share of the way to white
    std::map<int, Scheme> schemes;
    std::map<std::string, std::string> sprites;  // piece -> resource path ("Sprites/Ball")

    // The sprite of a piece, or empty when it has none yet.
    std::string sprite(const std::string& piece) const;
};

// The colour of a ball kind in a scheme, brightened for glow rings.
Rgba ballColour(const Palette& p, const Scheme& s, const BallKind& kind, bool glow);

// The sprite key of a ball kind: "valid", "validGlow", ...
std::string ballSpriteKey(const BallKind& kind, bool glow);

// Reads the palette; every scheme 0 to 7 must be there, either as colours or as the number of
// another scheme it shares ("1": "0"). Sprites must exist under `assets`.
Palette readPalette(const std::string& file, const std::string& assets);

}  // namespace levels
