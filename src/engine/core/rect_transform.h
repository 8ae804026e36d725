// The layout rectangle of an object on the interface canvas, in canvas units.
#pragma once

#include "engine/base/math.h"

namespace eng {

// Anchors and pivot are fractions (0 to 1) of the parent's rectangle; `position` places the pivot
// relative to the anchors; `size` is added to the span between the anchors.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

}  // namespace eng
