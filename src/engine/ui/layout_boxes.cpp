#include "engine/ui/layout_boxes.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace eng {
namespace {
bool showsPictureOrLabel(const GameObject& o) {
    for (auto& c : o.components())
        if (c->enabled() &&
            (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const Text*>(c.get())))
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
    auto wholeScreen = [w, h](const Rect& box) {
        return box.x <= 0.5f && box.y <= 0.5f && box.x + box.width >= w - 0.5f &&
               box.y + box.height >= h - 0.5f;
    };
    // A picture over the whole screen is a backdrop, a touch area or a panel (pause, win, loss):
    // it and what it holds lie over the play field by design, so nothing of it counts.
    auto onAPanel = [&](const GameObject& o, const Canvas& canvas) {
        for (const GameObject* p = &o; p && p != &canvas.gameObject(); p = p->parent()) {
            auto* image = p->getComponent<Image>();
            if (image && image->enabled() && wholeScreen(pixelRect(canvas, restingBox(*p))))
                return true;
        }
        return false;
    };
    std::vector<Rect> boxes;
    engine.forEachObject([&](GameObject& o) {
        const Canvas* canvas = o.activeInHierarchy() ? canvasOf(o) : nullptr;
        if (!canvas || &canvas->gameObject() == &o || !showsPictureOrLabel(o) ||
            onAPanel(o, *canvas))
            return;
        const Rect box = pixelRect(*canvas, restingBox(o));
        if (box.width > 0 && box.height > 0 && !wholeScreen(box)) boxes.push_back(box);
    });
    return boxes;
}

}  // namespace eng
