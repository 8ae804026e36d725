// Masks: the screen area their boxes leave open to what lies below them.
#include "engine/ui/mask.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace eng {

bool masks(const GameObject& object) {
    const Mask* mask = object.getComponent<Mask>();
    return mask && mask->enabled();
}

std::optional<Rect> narrowed(const std::optional<Rect>& open, const Rect& box) {
    return open ? intersection(*open, box) : box;
}

std::optional<Rect> clipRectOf(const GameObject& object) {
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return std::nullopt;
    std::optional<Rect> clip;
    // Objects above the canvas are no interface objects: their masks mean nothing here.
    for (const GameObject* o = &object;; o = o->parent()) {
        if (masks(*o)) clip = narrowed(clip, screenRect(*o));
        if (o == &canvas->gameObject()) return clip;
    }
}

}  // namespace eng
