// The interface canvas: the root of a tree of laid-out widgets. It scales with the screen the way
// a phone interface does ("scale with screen size"): a reference resolution, and `match` choosing
// between following the screen's width (0) and its height (1).
//
// Canvas units: the origin is the screen's bottom left corner and y points up; one unit is
// scaleFactor() pixels. Screen pixels have their origin at the top left and y pointing down.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float match = 0.5f;

    // The scale for a screen: exp(lerp(log(screenW/refW), log(screenH/refH), match)).
    static float scaleFactorFor(Vec2 screen, Vec2 reference, float match);
    // Pixels per canvas unit on the engine's screen.
    float scaleFactor() const;
    // The whole screen in canvas units.
    Vec2 size() const;
    // A point in canvas units to screen pixels.
    Vec2 toScreen(Vec2 units) const;
    // A point in screen pixels to canvas units.
    Vec2 fromScreen(Vec2 pixels) const;

private:
    Vec2 screen() const;
};

}  // namespace eng
