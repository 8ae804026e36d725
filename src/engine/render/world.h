// The world's part of a frame: the main camera, the map from world units to screen pixels, and
// the draw batches of every enabled WorldDrawable on an active object in drawing order.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/draw_geometry.h"

namespace eng {

class Camera;
class Engine;
class GameObject;
class GeometryQueue;
class TextureCache;

// World units to the pixels of a screen of `screen` size, as `camera` sees them (the same map
// as Camera::worldToScreen).
Affine2 worldToPixels(const Camera& camera, Vec2 screen);
// Replaces `out` with this frame's batches sorted by layer, then order, then scene order.
void collectWorldBatches(const Engine& engine, std::vector<DrawBatch>& out);
// Queues the batches `from` up to `to` (in the order given) through the map, with their textures.
void queueWorldBatches(const std::vector<DrawBatch>& batches, size_t from, size_t to,
                       const Affine2& toPixels, TextureCache& textures, GeometryQueue& queue);

}  // namespace eng
