// Sorting layer names as scene files write them, and the sprite's quad.
#include "engine/sprite_renderer.h"

namespace eng {
namespace {
// A layer left out of this table cannot be found by name.
constexpr SortingLayer kLayers[] = {SortingLayer::Background, SortingLayer::Default,
                                    SortingLayer::Foreground};
}  // namespace

// Searches through sortingLayerName, so reading and writing share one spelling. The match is
// exact: "Default" is found, "default" gives nullopt.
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
    }
    return "Default";
}

void SpriteRenderer::appendGeometry(std::vector<DrawBatch>& out) const {
    if (!sprite_ || !isActiveAndEnabled()) return;
    const Affine2 toWorld = gameObject().localToWorld();
    const Vec2 half = size_ / 2;
    // Corners run around the box from (-x, -y); a size of 2 by 1 starts at (-1, -0.5) before the
    // object's transform.
    const Vec2 corners[4] = {toWorld.apply({-half.x, -half.y}), toWorld.apply({half.x, -half.y}),
                             toWorld.apply({half.x, half.y}), toWorld.apply({-half.x, half.y})};
    // Mirroring swaps the picture's edges; the quad stays where it is.
    const Vec2 uvMin{flipX_ ? 1.0f : 0.0f, flipY_ ? 1.0f : 0.0f};
    // With only flipX_ set, uvMin is (1, 0) and uvMax (0, 1), so just the horizontal direction
    // reverses.
    const Vec2 uvMax{flipX_ ? 0.0f : 1.0f, flipY_ ? 0.0f : 1.0f};
    DrawBatch batch;
    batch.texture = sprite_->file;
    // The enumerator's number is the sort key in collectWorldBatches, lower first.
    batch.layer = static_cast<int>(sortingLayer_);
    batch.order = sortingOrder_;
    batch.addQuad(corners, color_, uvMin, uvMax);
    out.push_back(std::move(batch));
}

}  // namespace eng
