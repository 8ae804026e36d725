// The button's press and click.
#include "engine/ui/button.h"

#include "engine/ui/listeners.h"

namespace eng {

void Button::click() {
    invokeAll(onClick);
    callListeners(listeners_);
}

void Button::pointerDown(int pointerId) {
    if (!interactable || !isActiveAndEnabled() || pointer_) return;
    pointer_ = pointerId;
    over_ = true;
}

void Button::pointerMoved(int pointerId, bool over) {
    if (pointer_ == pointerId) over_ = over;
}

void Button::pointerUp(int pointerId, bool over) {
    if (pointer_ != pointerId) return;
    pointer_.reset();
    if (over && interactable && isActiveAndEnabled()) click();
}

}  // namespace eng
