// Hands triangles to SDL_RenderGeometry. Batches are queued in drawing order; consecutive ones
// with the same texture and blending go out in one call, which keeps scenes of many small
// sprites cheap without changing what lies over what.
#pragma once

#include <SDL_render.h>

#include <optional>
#include <vector>

#include "engine/base/math.h"
#include "engine/graphics/draw_geometry.h"

namespace eng {

class GeometryQueue {
public:
    // Draws into `renderer`, which must outlive the queue.
    explicit GeometryQueue(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Queues a batch whose positions `toPixels` maps to the renderer's pixels, painted with
    // `texture` (nullptr: plain colour). Batches with an index outside their vertices are skipped.
    void add(const DrawBatch& batch, const Affine2& toPixels, SDL_Texture* texture);
    // Draws what is queued.
    void flush();
    // Limits what is queued from now on to a box of screen pixels (nothing: the whole screen).
    void setClip(const std::optional<SDL_Rect>& clip);
    // SDL calls made so far (for benchmarks and tests of the merging).
    int drawCalls() const { return drawCalls_; }

private:
    // Rounds the corners of the upright quads among the vertices from `base` on to whole pixels.
    void snapUprightQuads(int base);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    BlendMode blend_ = BlendMode::Normal;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::optional<SDL_Rect> clip_;
    int drawCalls_ = 0;
};

// A colour of 0 to 1 channels as SDL's bytes, clamped.
SDL_Color toSdlColor(Color color);
// SDL's blend mode for ours.
SDL_BlendMode toSdlBlend(BlendMode blend);

}  // namespace eng
