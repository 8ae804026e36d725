// The orthographic camera: `orthographicSize` is half the visible height in world units; the
// width follows from the screen's aspect.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class Engine;

// The name of the object whose Camera draws the world.
inline constexpr const char* kMainCameraName = "Main Camera";

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    // Width divided by height of the screen the camera draws to.
    float aspect() const;
    // Screen pixels (from the top left) to a world position at z = 0.
    Vec3 screenToWorld(Vec2 pixels) const;
    // World position to screen pixels (from the top left).
    Vec2 worldToScreen(Vec3 world) const;
};

// The enabled Camera of the active object named "Main Camera"; nullptr when there is none.
Camera* mainCamera(const Engine& engine);

}  // namespace eng
