// Keeping the world's still batches as one picture of the screen.
#include "engine/render/detail/still_layers.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/geometry.h"
#include "engine/render/world.h"

namespace eng {
namespace {

bool sameVertex(const DrawVertex& a, const DrawVertex& b) {
    return a.position == b.position && a.color == b.color && a.uv == b.uv;
}

bool sameBatch(const DrawBatch& a, const DrawBatch& b) {
    if (a.texture != b.texture || a.blend != b.blend || a.layer != b.layer || a.order != b.order ||
        a.indices != b.indices || a.vertices.size() != b.vertices.size())
        return false;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (!sameVertex(a.vertices[i], b.vertices[i])) return false;
    return true;
}

// The screen pixels a batch's box covers.
float coveredPixels(const DrawBatch& batch, const Affine2& toPixels, int width, int height) {
    if (batch.vertices.empty()) return 0;
    Vec2 low = toPixels.apply(batch.vertices[0].position), high = low;
    for (const DrawVertex& v : batch.vertices) {
        const Vec2 p = toPixels.apply(v.position);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const float w = std::min(high.x, static_cast<float>(width)) - std::max(low.x, 0.0f);
    const float h = std::min(high.y, static_cast<float>(height)) - std::max(low.y, 0.0f);
    return w > 0 && h > 0 ? w * h : 0;
}

bool sameMap(const Affine2& a, const Affine2& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

StillLayers::~StillLayers() {
    if (picture_) SDL_DestroyTexture(picture_);
}

void StillLayers::clear(Color background) {
    const SDL_Color c = toSdlColor(background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);  // the screen shows no transparency
    SDL_RenderClear(renderer_);
}

bool StillLayers::makePicture(int width, int height) {
    if (picture_ && pictureWidth_ == width && pictureHeight_ == height) return true;
    if (picture_) SDL_DestroyTexture(picture_);
    SDL_RendererInfo info;
    const Uint32 format = SDL_GetRendererInfo(renderer_, &info) == 0 && info.num_texture_formats > 0
                              ? info.texture_formats[0]
                              : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    pictureWidth_ = width;
    pictureHeight_ = height;
    if (picture_) SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    return picture_ != nullptr;
}

void StillLayers::draw(std::vector<DrawBatch>& batches, const Affine2& toPixels, Color background,
                       int width, int height, TextureCache& textures, GeometryQueue& queue) {
    // The batches, from the first, that are as they were in the last frame.
    size_t still = 0;
    const bool sameView = sameMap(toPixels, lastToPixels_) && background == lastBackground_ &&
                          width == lastWidth_ && height == lastHeight_;
    if (sameView)
        while (still < batches.size() && still < last_.size() &&
               sameBatch(batches[still], last_[still]))
            ++still;
    if (kept_ > still) kept_ = 0;  // something the picture holds has changed
    // Putting the picture back costs a screen of pixels: worth it once the still batches cover
    // more than that (a backdrop does on its own).
    float stillPixels = 0;
    if (kept_ == 0)
        for (size_t i = 0; i < still; ++i)
            stillPixels += coveredPixels(batches[i], toPixels, width, height);
    if (kept_ == 0 && stillPixels >= static_cast<float>(width) * static_cast<float>(height) &&
        makePicture(width, height)) {
        // Still for a frame: likely to stay so. Drawn into the picture once.
        SDL_SetRenderTarget(renderer_, picture_);
        clear(background);
        queueWorldBatches(batches, 0, still, toPixels, textures, queue);
        queue.flush();
        SDL_SetRenderTarget(renderer_, nullptr);
        kept_ = still;
    }
    if (kept_ > 0) {
        const SDL_Rect screen{0, 0, width, height};  // where the batches would have been drawn
        SDL_RenderCopy(renderer_, picture_, nullptr, &screen);
    } else {
        clear(background);
    }
    queueWorldBatches(batches, kept_, batches.size(), toPixels, textures, queue);
    last_.swap(batches);
    lastToPixels_ = toPixels;
    lastBackground_ = background;
    lastWidth_ = width;
    lastHeight_ = height;
}

}  // namespace eng
