// An interface image: a sprite tinted by a colour, filling its object's box. It catches pointers
// (and so blocks what lies below it) while `raycastTarget` is set. A radial fill shows only the
// share `fillAmount` (0 to 1) of it, swept clockwise from the top of its box, like a clock's hand:
// a countdown ring drains as its fill falls.
#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/tintable.h"

namespace eng {

enum class ImageFill { None, Radial };

class Image : public Component, public Tintable {
public:
    std::string sprite;  // resource path of the sprite; empty: a plain box of its colour
    bool raycastTarget = true;
    ImageFill fillMethod = ImageFill::None;
    float fillAmount = 1;  // with a radial fill: the share shown, 0 to 1

    // The tint of the picture (or the box's colour); animations fade images through it.
    Color color() const override { return color_; }
    void setColor(Color value) override { color_ = value; }

private:
    Color color_{1, 1, 1, 1};
};

}  // namespace eng
