// The pointer input queue and the keys' names.
#include "engine/platform/input.h"

namespace eng {

std::vector<PointerEvent> PointerInput::take() {
    std::vector<PointerEvent> out;
    // The swap leaves the queue empty, so events pushed while the caller works through the batch
    // wait for the next take().
    out.swap(queue_);
    return out;
}

const char* keyName(Key key) {
    switch (key) {
        case Key::Space:
            return "Space";
        case Key::Escape:
            return "Escape";
        case Key::Enter:
            return "Enter";
    }
    return "Space";
}

std::optional<Key> keyNamed(std::string_view name) {
    // Compares with keyName(), so both directions share one spelling; case counts, and "space"
    // finds nothing.
    for (Key key : {Key::Space, Key::Escape, Key::Enter})
        if (name == keyName(key)) return key;
    return std::nullopt;
}

}  // namespace eng
