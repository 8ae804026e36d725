// Where the interface lays out its pictures and labels, in screen pixels. The level's camera keeps
// its play field clear of these boxes.
#pragma once

#include <vector>

#include "engine/ui/layout.h"

namespace eng {

class Engine;

// The boxes, in screen pixels (top left corner and size), of every active interface object with
// an enabled Image or Text, as the layout places them: before the object's own scale and turn,
// so an entry animation's pop or a fade does not change them (a label counts before its string
// is written). A picture that covers the whole screen (a backdrop, a catch-all touch area, a
// panel's dimmer) is left out, and with a panel everything it holds: it lies over the play field
// by design.
std::vector<Rect> layoutScreenBoxes(const Engine& engine);

}  // namespace eng
