/*
 * Converts between screen pixels, counted from the top left with y down, and world units with y
 * up, from the camera object's position and rotation. Both directions scale by the screen height
 * alone, so they undo each other in x and y.
 */
#include "engine/graphics/camera.h"

#include "engine/core/engine.h"

namespace eng {

float Camera::aspect() const {
    return engine().screenAspect();
}

Vec3 Camera::screenToWorld(Vec2 pixels) const {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float worldPerPixel = 2 * orthographicSize / h;
    // With orthographicSize 5 and a height of 1000, a pixel is 0.01 units; pixel y 0 gives offset
    // 5, the top edge.
    const Vec2 offset{(pixels.x - w / 2) * worldPerPixel, (h / 2 - pixels.y) * worldPerPixel};
    const Vec3 p = gameObject().position();
    const Vec2 turned = Affine2::trs({}, gameObject().rotation(), {1, 1}).applyVector(offset);
    return {p.x + turned.x, p.y + turned.y, 0};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float pixelsPerWorld = h / (2 * orthographicSize);
    const Vec3 p = gameObject().position();
    // The opposite angle undoes the camera's turn.
    const Vec2 local = Affine2::trs({}, -gameObject().rotation(), {1, 1})
                           .applyVector({world.x - p.x, world.y - p.y});
    return {w / 2 + local.x * pixelsPerWorld, h / 2 - local.y * pixelsPerWorld};
}

Camera* mainCamera(const Engine& engine) {
    GameObject* object = engine.find(kMainCameraName);
    if (!object) return nullptr;
    Camera* camera = object->getComponent<Camera>();
    return camera && camera->enabled() ? camera : nullptr;
}

}  // namespace eng
