// An interface mask: the descendants of its object show, and catch pointers, only inside its
// object's box. Masks nest: what lies below several shows only where all their boxes overlap.
// The mask's own object draws as usual (its box lies inside itself anyway).
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/ui/layout.h"

namespace eng {

class Mask : public Component {};

// Whether the object carries a Mask that is switched on.
bool masks(const GameObject& object);
// The area left open once a mask of box `box` joins the area `open` (nothing: all of it).
std::optional<Rect> narrowed(const std::optional<Rect>& open, const Rect& box);
// The screen area (pixels, top left corner and size) where the object's graphics may show and be
// hit: the overlap of the boxes of every switched-on Mask on it and its ancestors (a box of no
// size when they do not overlap); nothing when no mask is over it or it is on no canvas.
std::optional<Rect> clipRectOf(const GameObject& object);

}  // namespace eng
