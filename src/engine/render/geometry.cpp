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
    if (!vertices_.empty() && (texture != texture_ || batch.blend != blend_)) flush();
    texture_ = texture;
    blend_ = batch.blend;
    const int base = static_cast<int>(vertices_.size());
    for (const DrawVertex& v : batch.vertices) {
        const Vec2 p = toPixels.apply(v.position);
        vertices_.push_back({{p.x, p.y}, toSdlColor(v.color), {v.uv.x, v.uv.y}});
    }
    for (int i : batch.indices) indices_.push_back(base + i);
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
