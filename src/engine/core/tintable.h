// A component that carries a colour (a sprite, an interface image or text): animation colour and
// alpha tracks reach every such component of an object through this one interface.
#pragma once

#include "engine/base/math.h"

namespace eng {

class Tintable {
public:
    virtual ~Tintable() = default;
    // The colour the component draws with, 0 to 1 per channel.
    virtual Color color() const = 0;
    // Replaces that colour.
    virtual void setColor(Color value) = 0;
};

}  // namespace eng
