// Pointer-down hooks on an interface object: bindings from the scene file and functions added by
// code. An object with them catches pointers even without an image (a bare hit area).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/core/events.h"

namespace eng {

class PointerEvents : public Component {
public:
    std::vector<Binding> pointerDown;

    // The object's PointerEvents, added when it has none (for hooks added at run time).
    static PointerEvents& of(GameObject& object);
    // Adds a function that runs on every pointer down, after the bindings.
    void addPointerDown(std::function<void(const PointerEventData&)> hook) {
        hooks_.push_back(std::move(hook));
    }
    // The interface's pointer event: runs the bindings, then the hooks.
    void firePointerDown(const PointerEventData& event);

private:
    std::vector<std::function<void(const PointerEventData&)>> hooks_;
};

}  // namespace eng
