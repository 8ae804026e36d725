// The look of the levels (tools/levels/palette.json): one palette per colour scheme (LevelRengi
// 0 to 7) with the background, the ball kinds, the outer ring, the launcher and the shot counter,
// how much brighter glow balls are, and the pictures of the pieces once they exist; and what the
// contrast of the walls is measured from: the colour each scheme's lines are drawn in (read from
// the materials the game gives them) and the shades the pictures draw walls and backdrop in.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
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

// How a line is drawn: its colour at the texture's full tone (the material's colour times its
// intensity times the lines' mid grey), and whether a striped texture also draws it darker.
struct LineLook {
    Rgba colour{0.5, 0.5, 0.5, 1};  // without a material: plain mid grey
    bool striped = false;
};

// What the walls' contrast is measured against: the least ratio, and the greys (0 to 1) the
// pictures multiply a colour by where it matters: the backdrop over the play field, darkest and
// lightest; the line texture's two stripes; a wall ball's light ring and spikes.
struct ContrastRule {
    double minimum = 3;
    std::array<double, 2> backdropShades{0.65, 0.88};
    std::array<double, 2> lineShades{0.55, 1.0};
    std::array<double, 2> wallShades{0.66, 0.95};
};

struct Palette {
    double glowLift = 0.3;  // glow balls: this share of the way to white
    std::map<int, Scheme> schemes;
    std::map<std::string, std::string> sprites;  // piece -> resource path ("Sprites/Ball")
    std::map<int, LineLook> lines;               // by scheme; a scheme left out: plain grey
    LineLook glowLines;                          // glow lines look the same in every scheme
    ContrastRule contrast;

    // How the lines of a group are drawn in `scheme`.
    const LineLook& lineLook(int scheme, bool glow) const;

    // The sprite of a piece, or empty when it has none yet.
    std::string sprite(const std::string& piece) const;
};

// The colour of a ball kind in a scheme, brightened for glow rings.
Rgba ballColour(const Palette& p, const Scheme& s, const BallKind& kind, bool glow);

// The sprite key of a ball kind: "valid", "validGlow", ...
std::string ballSpriteKey(const BallKind& kind, bool glow);

// Reads the palette; every scheme 0 to 7 must be there, either as colours or as the number of
// another scheme it shares ("1": "0"). Sprites and the lines' materials must exist under
// `assets`.
Palette readPalette(const std::string& file, const std::string& assets);

// The files a palette names, found by resource path ("Sprites/Ball", "Material/Duvar"): in an
// asset folder (the tools), or through the game's resources (the daily levels).
struct PaletteAssets {
    struct File {
        std::string file;  // for messages
        Json json;
    };
    std::function<bool(const std::string& path)> picture;  // whether the picture exists
    std::function<std::optional<File>(const std::string& path)> material;
    std::string where;  // where they were looked for, for messages ("under assets")
};

// The same for a palette already parsed (`file` names it in messages), its files found by
// `assets`.
Palette readPalette(const std::string& file, const Json& json, const PaletteAssets& assets);

}  // namespace levels
