// Converting draw batches to SDL vertices and merging neighbours into one call.
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
Uint8 channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

SDL_Color toSdlColor(Color color) {
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

SDL_BlendMode toSdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void GeometryQueue::add(const DrawBatch& batch, const Affine2& toPixels, SDL_Texture* texture) {
    const int count = static_cast<int>(batch.vertices.size());
    if (count == 0 || batch.indices.empty()) return;
    for (int i : batch.indices)
        if (i < 0 || i >= count) return;
    // Wholly transparent (an invisible image that only takes taps) changes no pixel, blended or
    // added: not worth a pass over the screen.
    bool visible = false;
    for (const DrawVertex& v : batch.vertices) visible = visible || toSdlColor(v.color).a > 0;
    if (!visible) return;
    if (!vertices_.empty() && (texture != texture_ || batch.blend != blend_)) flush();
    texture_ = texture;
    blend_ = batch.blend;
    const int base = static_cast<int>(vertices_.size());
    for (const DrawVertex& v : batch.vertices) {
        const Vec2 p = toPixels.apply(v.position);
        vertices_.push_back({{p.x, p.y}, toSdlColor(v.color), {v.uv.x, v.uv.y}});
    }
    if (batch.indices.size() * 2 == batch.vertices.size() * 3)
        snapUprightQuads(base);  // quads only
    // SDL's software renderer fills an upright plain quad as a rectangle, and that fill ignores
    // additive blending: such quads are cut along their other diagonal, which it fills as two
    // triangles, blending as asked.
    const bool avoidFill = !texture && batch.blend == BlendMode::Additive;
    const std::vector<int>& in = batch.indices;
    for (size_t k = 0; k < in.size(); ++k) {
        const bool quad = k % 6 == 0 && k + 5 < in.size() && in[k + 1] == in[k] + 1 &&
                          in[k + 2] == in[k] + 2 && in[k + 3] == in[k] && in[k + 4] == in[k] + 2 &&
                          in[k + 5] == in[k] + 3;
        if (avoidFill && quad) {
            for (int corner : {0, 1, 3, 1, 2, 3}) indices_.push_back(base + in[k] + corner);
            k += 5;
            continue;
        }
        indices_.push_back(base + in[k]);
    }
}

void GeometryQueue::snapUprightQuads(int base) {
    // SDL copies an upright quad as a rectangle of whole pixels, cutting its edges down to them;
    // rounded here, it covers the pixels whose middles it covers, as its triangles would.
    constexpr float kUpright = 1e-3f;  // pixels
    for (size_t q = static_cast<size_t>(base); q + 3 < vertices_.size(); q += 4) {
        SDL_FPoint* p[4] = {&vertices_[q].position, &vertices_[q + 1].position,
                            &vertices_[q + 2].position, &vertices_[q + 3].position};
        const bool upright =
            std::fabs(p[0]->y - p[1]->y) < kUpright && std::fabs(p[1]->x - p[2]->x) < kUpright &&
            std::fabs(p[2]->y - p[3]->y) < kUpright && std::fabs(p[3]->x - p[0]->x) < kUpright;
        if (!upright) continue;
        for (SDL_FPoint* corner : p) {
            corner->x = std::round(corner->x);
            corner->y = std::round(corner->y);
        }
    }
}

void GeometryQueue::setClip(const std::optional<SDL_Rect>& clip) {
    const bool same = clip.has_value() == clip_.has_value() &&
                      (!clip || SDL_RectEquals(&*clip, &*clip_) == SDL_TRUE);
    if (same) return;
    flush();
    clip_ = clip;
    SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
}

void GeometryQueue::flush() {
    if (vertices_.empty()) return;
    const SDL_BlendMode mode = toSdlBlend(blend_);
    if (texture_)
        SDL_SetTextureBlendMode(texture_, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
