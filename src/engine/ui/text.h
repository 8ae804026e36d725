// An interface label: a string drawn in a font, size, colour and alignment in its object's box.
// Every change of the string is traced, so runs can be checked by what the player reads.
#pragma once

#include <string>
#include <utility>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/tintable.h"

namespace eng {

class TypeRegistry;

enum class TextAlignment { Left, Center, Right };

class Text : public Component, public Tintable {
public:
    // The string shown.
    const std::string& text() const { return text_; }
    // Shows another string; a different value emits {"event":"text","object":...,"value":...}.
    void setText(std::string text);
    // The font's resource path.
    const std::string& font() const { return font_; }
    void setFont(std::string font) { font_ = std::move(font); }
    // The font size in canvas units.
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    // The colour of the letters.
    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }
    // Where the lines sit across the box.
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // Labels let pointers through unless this is set.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

private:
    // Scene files set the string without a trace event: loading is not a change.
    friend void registerUiTypes(TypeRegistry& registry);
    std::string text_;
    std::string font_ = "Fonts/Comfortaa-Bold";
    int fontSize_ = 36;
    Color color_{0.196f, 0.196f, 0.196f, 1};
    TextAlignment alignment_ = TextAlignment::Center;
    bool raycastTarget_ = false;
};

}  // namespace eng
