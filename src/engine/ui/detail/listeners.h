// Listener lists that widgets keep for code-added callbacks.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

// Calls the listeners present when the call starts. Each runs from a copy, so a listener that adds
// listeners (growing the list) cannot pull the running one away; the new ones run next time.
template <class F, class... Args>
void callListeners(const std::vector<F>& listeners, const Args&... args) {
    const size_t count = listeners.size();
    for (size_t i = 0; i < count; ++i) {
        const F listener = listeners[i];
        listener(args...);
    }
}

}  // namespace eng
