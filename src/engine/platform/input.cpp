// The pointer input queue.
#include "engine/platform/input.h"

namespace eng {

std::vector<PointerEvent> PointerInput::take() {
    std::vector<PointerEvent> out;
    out.swap(queue_);
    return out;
}

}  // namespace eng
