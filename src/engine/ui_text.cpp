// The interface label's traced string.
#include "engine/ui_text.h"

#include "engine/engine.h"

namespace eng {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    engine().trace().emit("text", {{"object", gameObject().name()}, {"value", text_}});
}

}  // namespace eng
