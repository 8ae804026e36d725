// Sorting layer names as scene files write them, and the sprite's quad.
#include "engine/graphics/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr SortingLayer kLayers[] = {SortingLayer::Background, SortingLayer::Default,
                                    SortingLayer::Foreground, SortingLayer::Overlay};
}  // namespace

std::optional<SortingLayer> sortingLayerNamed(std::string_view name) {
    for (SortingLayer layer : kLayers)
        if (name == sortingLayerName(layer)) return layer;
    return std::nullopt;
}

const char* sortingLayerName(SortingLayer layer) {
    switch (layer) {
        case SortingLayer::Background:
            return "Background";
        case SortingLayer::Default:
            return "Default";
        case SortingLayer::Foreground:
            return "Foreground";
        case SortingLayer::Overlay:
            return "Overlay";
    }
    return "Default";
}

void SpriteRenderer::appendGeometry(std::vector<DrawBatch>& out) const {
    if (!sprite_ || !isActiveAndEnabled()) return;
    const Affine2 toWorld = gameObject().localToWorld();
    const Vec2 half = size_ / 2;
    const Vec2 origin = toWorld.apply({-half.x, -half.y});
    const Vec2 across = toWorld.apply({half.x, -half.y}) - origin;
    const Vec2 up = toWorld.apply({-half.x, half.y}) - origin;
    // Mirroring swaps the picture's edges; the quad stays where it is.
    const Vec2 uvMin{flipX_ ? 1.0f : 0.0f, flipY_ ? 1.0f : 0.0f};
    const Vec2 uvMax{flipX_ ? 0.0f : 1.0f, flipY_ ? 0.0f : 1.0f};
    DrawBatch batch;
    batch.texture = sprite_->file;
    batch.layer = static_cast<int>(sortingLayer_);
    batch.order = sortingOrder_;
    // Large turned pictures go out as a grid of smaller quads: software rasterisers map the
    // picture onto very large triangles badly. Upright ones (the backdrop, the outer ring) stay
    // whole: drawn upright, a quad is copied as a rectangle, at any size.
    constexpr float kCellSize = 3.0f;  // world units
    constexpr float kUpright = 1e-6f;
    const float extent = std::max(across.length(), up.length());
    const bool upright =
        std::fabs(across.y) <= kUpright * extent && std::fabs(up.x) <= kUpright * extent;
    const int cells =
        upright ? 1 : std::clamp(static_cast<int>(std::ceil(extent / kCellSize)), 1, 16);
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            const float u0 = static_cast<float>(col) / cells,
                        u1 = static_cast<float>(col + 1) / cells;
            const float v0 = static_cast<float>(row) / cells,
                        v1 = static_cast<float>(row + 1) / cells;
            const Vec2 corners[4] = {origin + across * u0 + up * v0, origin + across * u1 + up * v0,
                                     origin + across * u1 + up * v1,
                                     origin + across * u0 + up * v1};
            // v runs down the picture while `up` runs up the quad.
            const Vec2 cellMin{uvMin.x + (uvMax.x - uvMin.x) * u0,
                               uvMin.y + (uvMax.y - uvMin.y) * (1 - v1)};
            const Vec2 cellMax{uvMin.x + (uvMax.x - uvMin.x) * u1,
                               uvMin.y + (uvMax.y - uvMin.y) * (1 - v0)};
            batch.addQuad(corners, color_, cellMin, cellMax);
        }
    }
    out.push_back(std::move(batch));
}

}  // namespace eng
