// An interface image: a sprite tinted by a colour, filling its object's box. It catches pointers
// (and so blocks what lies below it) while `raycastTarget` is set.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Image : public Component {
public:
    std::string sprite;  // resource path of the sprite; empty: a plain box of `color`
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

}  // namespace eng
