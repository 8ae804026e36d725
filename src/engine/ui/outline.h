// An outline around an interface label: the text's letters drawn four more times under
// themselves, in `effectColor`, shifted by (±x, ±y) of `effectDistance`. It belongs on the object
// of a Text; on any other object it has no effect.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace eng {

class Outline : public Component {
public:
    // The colour of the outline; half-transparent black unless set.
    Color effectColor() const { return effectColor_; }
    void setEffectColor(Color color) { effectColor_ = color; }
    // How far the outline reaches, in canvas units, x to the right and y up; [1, -1] unless set.
    Vec2 effectDistance() const { return effectDistance_; }
    void setEffectDistance(Vec2 distance) { effectDistance_ = distance; }

private:
    Color effectColor_{0, 0, 0, 0.5f};
    Vec2 effectDistance_{1, -1};
};

// The switched-on Outline of the object (a text's object); nullptr when it has none.
const Outline* outlineOf(const GameObject& object);

}  // namespace eng
