// Pointer-down hooks: running them, and adding them at run time.
#include "engine/ui/pointer_events.h"

#include "engine/ui/detail/listeners.h"

namespace eng {

PointerEvents& PointerEvents::of(GameObject& object) {
    if (auto* existing = object.getComponent<PointerEvents>()) return *existing;
    return *object.addComponent<PointerEvents>();
}

void PointerEvents::firePointerDown(const PointerEventData& event) {
    invokeAll(pointerDown, &event);
    callListeners(hooks_, event);
}

}  // namespace eng
