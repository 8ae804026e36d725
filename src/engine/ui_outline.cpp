// Finding a label's outline for the renderer.
#include "engine/ui_outline.h"

#include "engine/object.h"

namespace eng {

const Outline* outlineOf(const GameObject& object) {
    const Outline* outline = object.getComponent<Outline>();
    return outline && outline->enabled() ? outline : nullptr;
}

}  // namespace eng
