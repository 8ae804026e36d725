// Pointer events handed to interface bindings.
#pragma once

#include "engine/base/math.h"

namespace eng {

struct PointerEventData {
    Vec2 screenPosition;  // pixels from the top left
    int pointerId = 0;
};

}  // namespace eng
