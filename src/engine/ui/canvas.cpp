// The canvas's scale and its conversions between canvas units and screen pixels.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace eng {

float Canvas::scaleFactorFor(Vec2 screen, Vec2 reference, float matchWidthOrHeight,
                             ScreenMatch mode) {
    const float byWidth = screen.x / reference.x, byHeight = screen.y / reference.y;
    if (mode == ScreenMatch::Expand) return std::min(byWidth, byHeight);
    if (mode == ScreenMatch::Shrink) return std::max(byWidth, byHeight);
    // Interpolating the logarithms keeps a screen twice as wide and half as high at scale 1
    // when matching halfway.
    const float logW = std::log(byWidth);
    const float logH = std::log(byHeight);
    return std::exp(logW + (logH - logW) * matchWidthOrHeight);
}

Vec2 Canvas::screen() const {
    return {static_cast<float>(engine().screenWidth()),
            static_cast<float>(engine().screenHeight())};
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(screen(), referenceResolution, match, screenMatch);
}

Vec2 Canvas::size() const {
    return screen() / scaleFactor();
}

Vec2 Canvas::toScreen(Vec2 units) const {
    const float s = scaleFactor();
    return {units.x * s, screen().y - units.y * s};
}

Vec2 Canvas::fromScreen(Vec2 pixels) const {
    const float s = scaleFactor();
    return {pixels.x / s, (screen().y - pixels.y) / s};
}

}  // namespace eng
