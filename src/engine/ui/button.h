// An interface button: a pointer that goes down on it and comes up over it again clicks it, which
// runs its bindings and then the listeners code added. A button that is not interactable still
// catches pointers but ignores them.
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
    // Runs the bindings and the listeners.
    void click();
    // Held down by a pointer that is still over it (the pressed look).
    bool isPressed() const { return interactable && pointer_.has_value() && over_; }

    // The interface's pointer events: a pointer went down on the button.
    void pointerDown(int pointerId);
    // The pointer moved; `over` tells whether the button is still the one under it.
    void pointerMoved(int pointerId, bool over);
    // The pointer came up; a click when it is over the button and the button is interactable.
    void pointerUp(int pointerId, bool over);

    // A hidden or switched-off button lets go of its pointer: no click when it comes back.
    void OnDisable() override { pointer_.reset(); }

private:
    std::vector<std::function<void()>> listeners_;
    std::optional<int> pointer_;  // the pointer holding the button down
    bool over_ = false;
};

}  // namespace eng
