// The interface label's traced string.
#include "engine/ui/text.h"

#include "engine/core/engine.h"

namespace eng {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    engine().trace().emit("text", {{"object", gameObject().name()}, {"value", text_}});
}

}  // namespace eng
