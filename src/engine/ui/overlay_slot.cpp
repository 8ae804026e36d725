/*
 * Looks up an object's OverlaySlot and counts a disabled one as absent.
 */
#include "engine/ui/overlay_slot.h"

#include "engine/core/object.h"

namespace eng {

bool holdsOverlay(const GameObject& object) {
    const OverlaySlot* slot = object.getComponent<OverlaySlot>();
    return slot && slot->enabled();
}

}  // namespace eng
