// An interface polyline's settings on the interface's plain image: the interface draws it as its
// box filled with its colour; no drawing step reads the polyline settings.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/ui/image.h"

class UILineRenderer : public eng::Image {
public:
    float LineThikness = 0;
    bool UseMargins = false;
    eng::Vec2 Margin;
    std::vector<eng::Vec2> Points;
};
