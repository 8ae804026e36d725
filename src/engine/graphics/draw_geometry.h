// What world components hand the renderer: batches of coloured, optionally textured triangles in
// world units, each with its drawing layer, order and blending. Sprites, line drawings and
// particle systems produce them; the renderer sorts and draws them through the main camera.
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"

namespace eng {

enum class BlendMode { Normal, Additive };

struct DrawVertex {
    Vec2 position;  // world units
    Color color;
    Vec2 uv;  // (0, 0) is the picture's top left, (1, 1) its bottom right; never repeated
};

struct DrawBatch {
    std::string texture;  // file of a picture (a Sprite's file); empty draws plain colour
    BlendMode blend = BlendMode::Normal;
    int layer = 1;  // 0 Background, 1 Default, 2 Foreground, 3 Overlay
    int order = 0;  // within the layer, lower first
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // triangles, three indices each

    // Appends a quad from its corners bottom left, bottom right, top right, top left (in the
    // world), mapping the picture upright onto it. It goes out top left, top right, bottom right,
    // bottom left, cut along the diagonal from the top left: an upright quad in that order is
    // one SDL's software renderer copies as a rectangle instead of filling two triangles.
    void addQuad(const Vec2 (&corners)[4], Color color, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) {
        const int base = static_cast<int>(vertices.size());
        vertices.push_back({corners[3], color, {uvMin.x, uvMin.y}});
        vertices.push_back({corners[2], color, {uvMax.x, uvMin.y}});
        vertices.push_back({corners[1], color, {uvMax.x, uvMax.y}});
        vertices.push_back({corners[0], color, {uvMin.x, uvMax.y}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }
};

// Implemented by components that draw in the world.
class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    // Appends this frame's geometry; nothing when there is nothing to draw.
    virtual void appendGeometry(std::vector<DrawBatch>& out) const = 0;
};

}  // namespace eng
