// Where the play field goes on a screen of any shape. The play field is the outer ring (with a
// margin); it must lie wholly on screen and clear of the interface's boxes. Where the camera's
// view already shows it so, nothing changes; otherwise the view widens just enough, and the
// ring's centre moves up or down to the place where it can stay largest (the nearest such place
// to where it was).
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/ui/layout.h"

struct PlayFieldOnScreen {
    eng::Vec2 screen;              // pixels
    eng::Vec2 centre;              // the ring's centre in pixels from the top left, as now viewed
    float radius = 0;              // the ring's radius in pixels, as now viewed
    std::vector<eng::Rect> boxes;  // the interface's boxes in pixels (top left corner and size)
    float margin = 0;              // pixels kept free around the ring
};

struct PlayFieldFit {
    float zoomOut = 1;     // the view's size is multiplied by this (1 or more)
    eng::Vec2 centre;      // where the ring's centre lands, pixels from the top left
    bool changed = false;  // false: the view stays as it is
};

// The fit for the field as it is viewed now.
PlayFieldFit fitPlayField(const PlayFieldOnScreen& field);
// The largest radius a ring centred at `centre` can have on that screen beside those boxes.
float roomAround(const PlayFieldOnScreen& field, eng::Vec2 centre);
