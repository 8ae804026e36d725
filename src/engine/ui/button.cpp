// The button's press and click.
#include "engine/ui/button.h"

#include "engine/ui/detail/listeners.h"

namespace eng {

void Button::click() {
    invokeAll(onClick);
    callListeners(listeners_);
}

// The first pointer down keeps the button until it is released or the button is disabled; a second
// finger meanwhile is ignored.
void Button::pointerDown(int pointerId) {
    if (!isActiveAndEnabled() || pointer_) return;
    pointer_ = pointerId;
    over_ = true;
    interactableAtDown_ = interactable;
}

void Button::pointerMoved(int pointerId, bool over) {
    if (pointer_ == pointerId) over_ = over;
}

// The hold ends before callbacks run, so isPressed() is already false inside them. A button whose
// `interactable` differs between down and up does neither.
void Button::pointerUp(int pointerId, bool over) {
    if (pointer_ != pointerId) return;
    pointer_.reset();
    if (!over || !isActiveAndEnabled()) return;
    if (interactable && interactableAtDown_)
        click();
    else if (!interactable && !interactableAtDown_)
        callListeners(refusals_);
}

}  // namespace eng
