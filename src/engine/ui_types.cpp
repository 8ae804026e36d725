// The interface's scene-file fields, with checks that name the field in the message.
#include "engine/ui_types.h"

#include "engine/type_registry.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_text.h"

namespace eng {
namespace {

// The codec fills `value` by reference. It starts value-initialized, so a number the codec leaves
// untouched comes back as 0 and a string as empty, not as garbage.
template <class T>
T readValue(const Json& j, LoadContext& ctx) {
    T value{};
    FieldCodec<T>::read(j, value, ctx);
    return value;
}

// Case matters: "Center" is refused. A refused name falls through to Right if fail() returns.
TextAlignment readAlignment(const Json& j, LoadContext& ctx) {
    const std::string name = readValue<std::string>(j, ctx);
    if (name == "left") return TextAlignment::Left;
    if (name == "center") return TextAlignment::Center;
    if (name != "right") ctx.fail("expected \"left\", \"center\" or \"right\", got '" + name + "'");
    return TextAlignment::Right;
}

}  // namespace

// Each add() ties a type to its name in scene files and chains its fields. Values with a limited
// range or a fixed set of names go through a fieldFn() reader that checks them; the rest are
// stored as read.
void registerUiTypes(TypeRegistry& r) {
    r.add<Canvas>("Canvas")
        .fieldFn("referenceResolution", "[w, h]",
                 [](Canvas& c, const Json& j, LoadContext& ctx) {
                     const Vec2 size = readValue<Vec2>(j, ctx);
                     // Both sides must be above 0: [800, 600] passes, [800, 0] and [-1, 600] do
                     // not. The negated form refuses a NaN as well.
                     if (!(size.x > 0 && size.y > 0)) ctx.fail("expected a width and a height above 0, got " + j.dump());
                     c.referenceResolution = size;
                 })
        .fieldFn("match", "number", [](Canvas& c, const Json& j, LoadContext& ctx) {
            const float match = readValue<float>(j, ctx);
            // The ends belong to the range: 0, 0.5 and 1 pass, 1.5 fails.
            if (!(match >= 0 && match <= 1)) ctx.fail("expected a number from 0 (width) to 1 (height), got " + j.dump());
            c.match = match;
        });
    r.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget);
    // The readers write the members directly. Going through setText() instead would emit a "text"
    // trace event for each label whose loaded string differs from its current one.
    r.add<Text>("Text")
        .fieldFn("text", "string",
                 [](Text& t, const Json& j, LoadContext& ctx) { t.text_ = readValue<std::string>(j, ctx); })
        .fieldFn("font", "string",
                 [](Text& t, const Json& j, LoadContext& ctx) { t.font_ = readValue<std::string>(j, ctx); })
        .fieldFn("fontSize", "integer",
                 [](Text& t, const Json& j, LoadContext& ctx) {
                     const int size = readValue<int>(j, ctx);
                     // The check comes before the store; 1 is the smallest size accepted, with no
                     // upper limit.
                     if (size <= 0) ctx.fail("expected a font size above 0, got " + j.dump());
                     t.fontSize_ = size;
                 })
        .fieldFn("color", "[r, g, b, a]",
                 [](Text& t, const Json& j, LoadContext& ctx) { t.color_ = readValue<Color>(j, ctx); })
        .fieldFn("alignment", "\"left\", \"center\" or \"right\"",
                 [](Text& t, const Json& j, LoadContext& ctx) { t.alignment_ = readAlignment(j, ctx); })
        .fieldFn("raycastTarget", "boolean", [](Text& t, const Json& j, LoadContext& ctx) {
            t.raycastTarget_ = readValue<bool>(j, ctx);
        });
    r.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .action("Click", &Button::click);
    r.add<PointerEvents>("PointerEvents").field("pointerDown", &PointerEvents::pointerDown);
}

}  // namespace eng
