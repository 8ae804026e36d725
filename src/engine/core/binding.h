// A binding: "call action A of the first component of type T on object O", as scene files write
// {"ref": "Path", "call": "T.A"}. Buttons, pointer events and animation events hold them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/handle.h"

namespace eng {

struct TypeInfo;
struct ActionInfo;

struct Binding {
    ObjectRef target;
    const TypeInfo* type = nullptr;
    const ActionInfo* action = nullptr;

    // Calls the action; does nothing once the target or its component is gone.
    void invoke(const PointerEventData* event = nullptr) const;
};

// Calls every binding of the list in order.
void invokeAll(const std::vector<Binding>& bindings, const PointerEventData* event = nullptr);

}  // namespace eng
