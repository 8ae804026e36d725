#include "engine/ui/layout_boxes.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {
namespace {
bool showsPictureOrLabel(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const Text*>(c.get())))
            return true;
    return false;
}

// The object's box in its parent's frame, without its own scale and turn, in canvas units.
Rect restingBox(const GameObject& o) {
    const RectFrame parent = rectFrame(*o.parent());
    return canvasBounds({layoutRect(rectOf(o), parent.box), parent.toCanvas});
}
}  // namespace

std::vector<Rect> layoutScreenBoxes(const Engine& engine) {
    const float w = static_cast<float>(engine.screenWidth());
    const float h = static_cast<float>(engine.screenHeight());
    std::vector<Rect> boxes;
    engine.forEachObject([&](GameObject& o) {
        const Canvas* canvas = o.activeInHierarchy() ? canvasOf(o) : nullptr;
        if (!canvas || &canvas->gameObject() == &o || !showsPictureOrLabel(o)) return;
        const Rect box = pixelRect(*canvas, restingBox(o));
        const bool wholeScreen = box.x <= 0.5f && box.y <= 0.5f && box.x + box.width >= w - 0.5f &&
                                 box.y + box.height >= h - 0.5f;
        if (!wholeScreen && box.width > 0 && box.height > 0) boxes.push_back(box);
    });
    return boxes;
}

}  // namespace eng
