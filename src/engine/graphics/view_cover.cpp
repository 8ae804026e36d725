// The view's corners, brought into the picture's own frame, tell how far the picture must grow.
#include "engine/graphics/view_cover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"

namespace eng {

// In the object's own frame the picture reaches half its size each way from the centre, so a
// corner's distance divided by that half is the growth it needs. With a size of 4 by 2, a corner
// at (3, 0.5) gives 3/2 and 0.5/1, hence 1.5.
float coverFactor(const SpriteRenderer& sprite, const Camera& camera) {
    const Vec2 half = sprite.size() / 2;
    // Keeps the divisions below from meeting a zero, negative or NaN size.
    if (!(half.x > 0 && half.y > 0)) return 1;
    const Affine2 toLocal = sprite.gameObject().localToWorld().inverse();
    const float w = static_cast<float>(camera.engine().screenWidth());
    const float h = static_cast<float>(camera.engine().screenHeight());
    float factor = 1;
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}}) {
        const Vec2 local = toLocal.apply(camera.screenToWorld(corner).xy());
        factor = std::max({factor, std::fabs(local.x) / half.x, std::fabs(local.y) / half.y});
    }
    return factor;
}

void growToCover(SpriteRenderer& sprite, const Camera& camera) {
    const float factor = coverFactor(sprite, camera);
    if (factor <= 1) return;
    GameObject& object = sprite.gameObject();
    const Vec3 s = object.localScale();
    // One factor for x and y keeps the picture's proportions.
    object.setLocalScale({s.x * factor, s.y * factor, s.z});
}

void CoverView::Start() {
    sceneScale_ = gameObject().localScale();
    cover();
}

void CoverView::Update() {
    cover();
}

void CoverView::cover() {
    auto* sprite = getComponent<SpriteRenderer>();
    const Camera* camera = mainCamera(engine());
    if (!sprite || !camera) return;
    // Back to the scene's scale before measuring, as the factor is relative to the current scale
    // and never below 1. Without this, a backdrop grown to 1.5 would stay there after the screen
    // narrowed again.
    gameObject().setLocalScale(sceneScale_);
    growToCover(*sprite, *camera);
}

}  // namespace eng
