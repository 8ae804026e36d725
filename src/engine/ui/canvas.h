// The interface canvas: the root of a tree of laid-out widgets. It scales with the screen the way
// a phone interface does ("scale with screen size"): a reference resolution, and a screen match
// mode. `MatchWidthOrHeight` follows the screen's width (match 0), its height (1) or a blend;
// `Expand` keeps the whole reference box on screen whatever the screen's shape (the canvas grows
// in the other direction), so a layout made for one shape is never clipped on another; `Shrink`
// fills the screen with part of the reference box.
//
// Canvas units: the origin is the screen's bottom left corner and y points up; one unit is
// scaleFactor() pixels. Screen pixels have their origin at the top left and y pointing down.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

enum class ScreenMatch { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float match = 0.5f;
    ScreenMatch screenMatch = ScreenMatch::MatchWidthOrHeight;

    // The scale for a screen: exp(lerp(log(screenW/refW), log(screenH/refH), match)) when
    // matching, the smaller of the two ratios when expanding, the larger when shrinking.
    static float scaleFactorFor(Vec2 screen, Vec2 reference, float match,
                                ScreenMatch mode = ScreenMatch::MatchWidthOrHeight);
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
