// A vertical stack: the children of its object lie one under another from the top of its box, each
// taking the height it is drawn at (its box's height times its vertical scale), with `spacing`
// between them and padding above the first and below the last; a hidden child takes no room. The
// stack's own box is as tall as they are, unless its anchors stretch it vertically. A list whose
// parts are scaled after they load (smaller on tall screens, say) so keeps no gaps where they used
// to end. The stacking is part of the layout itself: every box read anywhere is already stacked,
// whatever order the components start in.
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"

namespace eng {

class GameObject;

class VerticalStack : public Component {
public:
    float paddingTop = 0;     // box units above the first child
    float paddingBottom = 0;  // box units below the last child
    float spacing = 0;        // box units between two children
};

// The switched-on VerticalStack of the object; nullptr when it has none.
const VerticalStack* stackOf(const GameObject& object);
// The object's rectangle as its file gives it, made as tall as its stack's children when it
// holds a stack (and is not stretched vertically); where its own parent's stack puts it is left
// out.
RectTransform unstackedRect(const GameObject& object);
// The rectangle `rect` of a child of a stack, moved to its place in the stack: its vertical
// anchors at the stack's top and its top edge, as drawn, under the children before it.
RectTransform stackedRect(const GameObject& child, const VerticalStack& stack, RectTransform rect);

}  // namespace eng
