// An interface image: a sprite tinted by a colour, filling its object's box. It catches pointers
// (and so blocks what lies below it) while `raycastTarget` is set. A radial fill shows only the
// share `fillAmount` (0 to 1) of it, swept clockwise from the top of its box, like a clock's hand:
// a countdown ring drains as its fill falls. With a `border` it is drawn in
// nine slices, as plates and panels with rounded corners are: the picture's corners keep their
// shape and size (`pixelsPerUnit` picture pixels to a box unit), its edges stretch along their
// side only and its middle fills the rest, so corners stay round on a box of any size. A box too
// small for both corners of a side draws all four smaller, alike.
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

    // The picture's edges that keep their size when sliced, in its pixels.
    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    };
    Border border;            // all 0: the picture stretches over the whole box
    float pixelsPerUnit = 1;  // picture pixels a box unit holds in the border

    // The tint of the picture (or the box's colour); animations fade images through it.
    Color color() const override { return color_; }
    void setColor(Color value) override { color_ = value; }

private:
    Color color_{1, 1, 1, 1};
};

}  // namespace eng
