// Collecting, sorting and queueing the world's geometry.
#include "engine/render/world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/render/detail/textures.h"
#include "engine/render/geometry.h"

namespace eng {
namespace {
// Depth first in scene order; a hidden object hides everything below it.
void collectFrom(const GameObject& object, std::vector<DrawBatch>& out) {
    if (!object.activeSelf()) return;
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* drawable = dynamic_cast<const WorldDrawable*>(c.get()))
            drawable->appendGeometry(out);
    }
    for (auto& child : object.children()) collectFrom(*child, out);
}
}  // namespace

Affine2 worldToPixels(const Camera& camera, Vec2 screen) {
    const float pixelsPerUnit = screen.y / (2 * camera.orthographicSize);
    const Vec3 at = camera.gameObject().position();
    // Into the camera's frame, then scaled with y flipped, then to the screen's middle.
    const Affine2 view = Affine2::trs({}, -camera.gameObject().rotation(), {1, 1}) *
                         Affine2::trs({-at.x, -at.y}, 0, {1, 1});
    return Affine2::trs(screen / 2, 0, {pixelsPerUnit, -pixelsPerUnit}) * view;
}

void collectWorldBatches(const Engine& engine, std::vector<DrawBatch>& out) {
    out.clear();
    for (auto& root : engine.roots()) collectFrom(*root, out);
    // Stable: batches of the same layer and order keep their scene order.
    std::stable_sort(out.begin(), out.end(), [](const DrawBatch& a, const DrawBatch& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
}

void queueWorldBatches(const std::vector<DrawBatch>& batches, size_t from, size_t to,
                       const Affine2& toPixels, TextureCache& textures, GeometryQueue& queue) {
    for (size_t i = from; i < to && i < batches.size(); ++i) {
        const DrawBatch& batch = batches[i];
        SDL_Texture* texture = nullptr;
        if (!batch.texture.empty()) {
            texture = textures.get(batch.texture);
            if (!texture) continue;  // a broken picture draws nothing rather than a plain box
        }
        queue.add(batch, toPixels, texture);
    }
}

}  // namespace eng
