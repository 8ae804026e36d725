// The place in the interface's drawing order where the world's Overlay layer goes: over its own
// object's pictures (a panel's dimmer) and under the object's children (the panel's buttons and
// texts), so a moment of the game can show through a panel without covering what the panel says.
// The first active slot in drawing order takes the layer; while none is shown, the layer is drawn
// over the rest of the world, under the whole interface.
#pragma once

#include "engine/core/component.h"

namespace eng {

class OverlaySlot : public Component {};

// Whether the object carries an OverlaySlot that is switched on.
bool holdsOverlay(const GameObject& object);

}  // namespace eng
