// Keeping a picture behind the whole view: a scene's backdrop grows with a wide or a tall screen,
// so the bare clear colour never shows beside it.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class Camera;
class SpriteRenderer;

// How much the sprite's object must grow (about its own position) for its picture to cover all
// that `camera` shows; 1 when it covers it already.
float coverFactor(const SpriteRenderer& sprite, const Camera& camera);
// Grows the sprite's object, never shrinks it, until its picture covers the camera's view.
void growToCover(SpriteRenderer& sprite, const Camera& camera);

// A backdrop that keeps covering the main camera's view as the screen changes shape: it is
// never smaller than the scale its scene gave it.
class CoverView : public Component {
public:
    void Start() override;
    void Update() override;

private:
    void cover();
    Vec3 sceneScale_{1, 1, 1};
};

}  // namespace eng
