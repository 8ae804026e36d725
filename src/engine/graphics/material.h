// Materials: how a line drawing or a particle system is painted. A file under Material/
// ("Material/Glow" names Material/Glow.json):
//
//   {"picture": "Sprites/Soft", "color": [1, 0.5, 0.5, 1], "blending": "additive", "tiling": [2,
//   1]}
//
// Every key is optional: "picture" is a sprite resource path (absent: plain colour), "color"
// tints everything drawn with it (default white), "blending" is "normal" (default) or
// "additive", "tiling" [x, y] (default [1, 1], both above 0) says how many times a repeated
// picture fits into one world unit (a tiled line repeats it by x along its length),
// "intensity" (default 1, at least 0) multiplies the colour's red, green and blue — lines are
// drawn mid grey, so a material with intensity 2 shows its colour at full strength. Unknown keys
// and bad values raise LoadError naming the file and the key. Game code can also make a plain
// colour material at run time.
#pragma once

#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/graphics/draw_geometry.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/io/resources.h"

namespace eng {

struct Material {
    std::string path;  // resource path, e.g. "Material/Glow"; empty for a run-time material
    std::string file;  // the file it came from; empty for a run-time material
    std::shared_ptr<Sprite> picture;  // empty: plain colour
    Color color{};
    BlendMode blending = BlendMode::Normal;
    Vec2 tiling{1, 1};
    float intensity = 1;

    // The tint it paints with: its colour, red, green and blue times its intensity.
    Color tint() const {
        return {color.r * intensity, color.g * intensity, color.b * intensity, color.a};
    }
    // A plain colour material made at run time.
    static std::shared_ptr<Material> plain(Color color, BlendMode blending = BlendMode::Normal);
    // The picture's file as draw batches name textures; empty for plain colour.
    std::string textureFile() const { return picture ? picture->file : std::string(); }
};

template <>
struct ResourceKind<Material> {
    static constexpr const char* kind = "material";
    static constexpr const char* extension = ".json";
    // Reads and checks the whole file; raises LoadError naming the file and the key.
    static std::shared_ptr<Material> load(const std::string& file, const std::string& path,
                                          Resources& resources);
};

// An empty batch painted with `material` (null: plain white, normal blending) at a drawing place.
DrawBatch batchFor(const Material* material, SortingLayer layer, int order);
// Channel by channel product: a colour tinted by another.
Color modulate(Color a, Color b);
// Channel by channel interpolation from `a` (t = 0) to `b` (t = 1).
Color lerpColor(Color a, Color b, float t);

}  // namespace eng
