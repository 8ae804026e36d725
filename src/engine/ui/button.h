// An interface button: a pointer that goes down on it and comes up over it again clicks it, which
// runs its bindings and then the listeners code added. A button that is not interactable still
// catches pointers and never clicks; such a tap runs its refusal listeners instead (a locked
// level shakes), so a tap is never met with silence.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"

namespace eng {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<Binding> onClick;

    // Adds a listener that runs on every click, after the bindings.
    void addOnClick(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Adds a listener that runs when a tap on the button is refused because it is not interactable.
    void addOnRefused(std::function<void()> listener) { refusals_.push_back(std::move(listener)); }
    // Runs the bindings and the listeners.
    void click();
    // Held down by a pointer that is still over it (the pressed look).
    bool isPressed() const { return interactable && pointer_.has_value() && over_; }

    // The interface's pointer events: a pointer went down on the button.
    void pointerDown(int pointerId);
    // The pointer moved; `over` tells whether the button is still the one under it.
    void pointerMoved(int pointerId, bool over);
    // The pointer came up over the button or not; a click when over it and interactable (now and
    // at the down), a refusal when over it and interactable at neither.
    void pointerUp(int pointerId, bool over);

    // A hidden or switched-off button lets go of its pointer: no click when it comes back.
    void OnDisable() override { pointer_.reset(); }

private:
    std::vector<std::function<void()>> listeners_, refusals_;
    std::optional<int> pointer_;  // the pointer holding the button down
    bool over_ = false;
    bool interactableAtDown_ = false;
};

}  // namespace eng
