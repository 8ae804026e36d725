// Finding a label's outline for the renderer.
#include "engine/ui/outline.h"

#include "engine/core/object.h"

namespace eng {

const Outline* outlineOf(const GameObject& object) {
    const Outline* outline = object.getComponent<Outline>();
    return outline && outline->enabled() ? outline : nullptr;
}

}  // namespace eng
