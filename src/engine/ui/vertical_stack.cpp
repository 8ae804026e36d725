// Stacking children from the top: the room each takes and where it goes.
#include "engine/ui/vertical_stack.h"

#include <cmath>

#include "engine/core/object.h"

namespace eng {
namespace {

// The height a child is drawn at, as the stack counts it.
float drawnHeight(const GameObject& child) {
    return unstackedRect(child).size.y * std::fabs(child.localScale().y);
}

bool takesRoom(const GameObject& child) {
    return child.activeSelf();
}

float extent(const GameObject& holder, const VerticalStack& stack) {
    float height = stack.paddingTop + stack.paddingBottom;
    bool first = true;
    for (const auto& child : holder.children()) {
        if (!takesRoom(*child)) continue;
        height += drawnHeight(*child) + (first ? 0 : stack.spacing);
        first = false;
    }
    return height;
}

}  // namespace

const VerticalStack* stackOf(const GameObject& object) {
    const VerticalStack* stack = object.getComponent<VerticalStack>();
    return stack && stack->enabled() ? stack : nullptr;
}

RectTransform unstackedRect(const GameObject& object) {
    RectTransform rect = object.rect.value_or(RectTransform{});
    if (const VerticalStack* stack = stackOf(object); stack && rect.anchorMin.y == rect.anchorMax.y)
        rect.size.y = extent(object, *stack);
    return rect;
}

RectTransform stackedRect(const GameObject& child, const VerticalStack& stack, RectTransform rect) {
    float top = stack.paddingTop;
    const GameObject& holder = *child.parent();
    for (const auto& sibling : holder.children()) {
        if (sibling.get() == &child) break;
        if (takesRoom(*sibling)) top += drawnHeight(*sibling) + stack.spacing;
    }
    // The pivot stays where the file puts it; scaling about it moves the drawn top edge.
    const float above = (1 - rect.pivot.y) * rect.size.y * std::fabs(child.localScale().y);
    rect.anchorMin.y = rect.anchorMax.y = 1;
    rect.position.y = -(top + above);
    return rect;
}

}  // namespace eng
