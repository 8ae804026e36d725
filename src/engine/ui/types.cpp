// The interface's scene-file fields, with checks that name the field in the message.
#include "engine/ui/types.h"

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/key_binding.h"
#include "engine/ui/image.h"
#include "engine/ui/key_input.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/overlay_slot.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_stack.h"

namespace eng {
namespace {

// Far above any label of the game; a larger text or letter would make one drawn string the size
// of many screens.
constexpr size_t kLongestText = 10000;
// Inclusive: a font size of 500 loads, 501 is reported as an error.
constexpr int kLargestFontSize = 500;
// The longest side a picture may have (as the sprite loader checks).
constexpr float kLargestPictureSide = 8192;

// Names match exactly, so "Left" with a capital is an error. "right" is tested only to decide
// whether to report; the final return serves both "right" and an unknown name, should fail() come
// back.
TextAlignment readAlignment(const Json& j, LoadContext& ctx) {
    const std::string name = readFieldValue<std::string>(j, ctx);
    if (name == "left") return TextAlignment::Left;
    if (name == "center") return TextAlignment::Center;
    if (name != "right") ctx.fail("expected \"left\", \"center\" or \"right\", got '" + name + "'");
    return TextAlignment::Right;
}

Key readKey(const Json& j, LoadContext& ctx) {
    const std::string name = readFieldValue<std::string>(j, ctx);
    const auto key = keyNamed(name);
    if (!key) ctx.fail("expected \"Space\", \"Escape\" or \"Enter\", got '" + name + "'");
    // With an unknown name the optional is empty, and value_or() still gives a valid Key where
    // dereferencing it would be undefined.
    return key.value_or(Key::Enter);
}

// Works like readAlignment(): the last accepted name shares its return with the failed case, so a
// mode added here needs its own test above that check and a place in the message.
ScreenMatch readScreenMatch(const Json& j, LoadContext& ctx) {
    const std::string name = readFieldValue<std::string>(j, ctx);
    if (name == "expand") return ScreenMatch::Expand;
    if (name == "shrink") return ScreenMatch::Shrink;
    if (name != "matchWidthOrHeight")
        ctx.fail("expected \"matchWidthOrHeight\", \"expand\" or \"shrink\", got '" + name + "'");
    return ScreenMatch::MatchWidthOrHeight;
}

// Whether `object` lies below `ancestor` in the tree (or is it, when `orSelf`).
bool liesBelow(const GameObject& object, const GameObject& ancestor, bool orSelf) {
    // Compares addresses, not names, while climbing to the root, whose null parent ends the loop.
    // For one and the same object the answer is `orSelf` itself, because only then does the climb
    // start at the object.
    for (const GameObject* o = orSelf ? &object : object.parent(); o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The scroll view's boxes must nest: the view holds the viewport, the viewport the content, so
// that presses in the viewport find the view and the content moves behind the viewport.
void readScrollContent(ScrollView& view, const Json& j, LoadContext& ctx) {
    GameObject* content = readReference(j, ctx);
    // Strictly below: scrolling rewrites the content's own rect, so a view that was its own
    // content would move itself. A null reference skips both checks and is stored, and the view
    // then cannot scroll, as placement() finds no box.
    if (content && !liesBelow(*content, view.gameObject(), false))
        ctx.fail("the content must be a descendant of the scroll view's object, got '" +
                 content->path() + "'");
    // Content and viewport can be read in either order. Each reader compares with the other field
    // only if that is already set, so the second one to run checks the pair. With no viewport set,
    // the view's own object stands in for it, which the check above covers.
    if (content && view.viewport && !liesBelow(*content, *view.viewport, false))
        ctx.fail("the content must be a descendant of the viewport '" + view.viewport->path() +
                 "'");
    view.content = content;
}

void readScrollViewport(ScrollView& view, const Json& j, LoadContext& ctx) {
    GameObject* viewport = readReference(j, ctx);
    // Unlike the content, the viewport may be the scroll view's own object, which has the same
    // effect as leaving the field empty.
    if (viewport && !liesBelow(*viewport, view.gameObject(), true))
        ctx.fail("the viewport must be the scroll view's object or a descendant of it, got '" +
                 viewport->path() + "'");
    // The counterpart of the check in readScrollContent(), for content that was read first. The
    // viewport may not be the content itself: both boxes would move together and the offset would
    // stay 0.
    if (viewport && view.content && !liesBelow(*view.content, *viewport, false))
        ctx.fail("the viewport must hold the content '" + view.content->path() + "'");
    view.viewport = viewport;
}

}  // namespace

// Ties scene-file names to members: field() binds a member directly, fieldFn() hands the value to
// a reader that can check it first, and action() names a method. The readers that write private
// members of Text and ScrollView must stay inside this function, since those classes name it as
// their friend; a helper outside it could not reach them.
void registerUiTypes(TypeRegistry& r) {
    r.add<Canvas>("Canvas")
        .fieldFn("referenceResolution", "[w, h]",
                 [](Canvas& c, const Json& j, LoadContext& ctx) {
                     const Vec2 size = readFieldValue<Vec2>(j, ctx);
                     // Asks for what is valid and negates it, so that a NaN fails too; testing for
                     // `<= 0` would let one through. The other float checks below are written the
                     // same way.
                     if (!(size.x > 0 && size.y > 0))
                         ctx.fail("expected a width and a height above 0, got " + brief(j));
                     c.referenceResolution = size;
                 })
        .fieldFn(
            "match", "number",
            [](Canvas& c, const Json& j, LoadContext& ctx) {
                // Checked whatever screenMatchMode says, since neither reader looks at the other's
                // field.
                const float match = readFieldValue<float>(j, ctx);
                if (!(match >= 0 && match <= 1))
                    ctx.fail("expected a number from 0 (width) to 1 (height), got " + brief(j));
                c.match = match;
            })
        .fieldFn("screenMatchMode", "\"matchWidthOrHeight\", \"expand\" or \"shrink\"",
                 [](Canvas& c, const Json& j, LoadContext& ctx) {
                     c.screenMatch = readScreenMatch(j, ctx);
                 });
    r.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .fieldFn("color", FieldCodec<Color>::name(),
                 [](Image& i, const Json& j, LoadContext& ctx) {
                     i.setColor(readFieldValue<Color>(j, ctx));
                 })
        .field("raycastTarget", &Image::raycastTarget)
        .fieldFn("fillMethod", "\"none\" or \"radial\"",
                 [](Image& i, const Json& j, LoadContext& ctx) {
                     const std::string name = readFieldValue<std::string>(j, ctx);
                     if (name != "none" && name != "radial")
                         ctx.fail("expected \"none\" or \"radial\", got '" + name + "'");
                     // Only "radial" selects the radial fill; anything else ends as None,
                     // including a name just reported.
                     i.fillMethod = name == "radial" ? ImageFill::Radial : ImageFill::None;
                 })
        .fieldFn("fillAmount", "number",
                 [](Image& i, const Json& j, LoadContext& ctx) {
                     const float amount = readFieldValue<float>(j, ctx);
                     if (!(amount >= 0 && amount <= 1))
                         ctx.fail("expected a number from 0 to 1, got " + brief(j));
                     i.fillAmount = amount;
                 })
        .fieldFn(
            "border", "[left, top, right, bottom] in the picture's pixels",
            [](Image& i, const Json& j, LoadContext& ctx) {
                // The shape comes first because the loop below indexes four elements. A list of
                // three numbers or a single number stops at this check.
                if (!j.is_array() || j.size() != 4)
                    ctx.fail("expected [left, top, right, bottom] in the picture's pixels, got " +
                             brief(j));
                float side[4];
                for (int k = 0; k < 4; ++k)
                    side[k] = readNumberIn(j[static_cast<size_t>(k)], 0, kLargestPictureSide, ctx);
                // The order here must stay that of the file's list: left, top, right, bottom.
                i.border = {side[0], side[1], side[2], side[3]};
            })
        .fieldFn("pixelsPerUnit", "number", [](Image& i, const Json& j, LoadContext& ctx) {
            const float ppu = readFieldValue<float>(j, ctx);
            // Both limits are allowed. The lower one keeps out zero and negative values as well as
            // tiny ones.
            if (!(ppu >= 0.01f && ppu <= 1000))
                ctx.fail("expected picture pixels per box unit from 0.01 to 1000, got " + brief(j));
            i.pixelsPerUnit = ppu;
        });
    r.add<Text>("Text")
        .fieldFn("text", "string",
                 [](Text& t, const Json& j, LoadContext& ctx) {
                     std::string text = readFieldValue<std::string>(j, ctx);
                     // size() counts bytes, not letters: in UTF-8 a letter of two bytes counts
                     // twice, so 5000 of them fill the limit.
                     if (text.size() > kLongestText)
                         ctx.fail("a text of at most " + std::to_string(kLongestText) +
                                  " bytes, got " + std::to_string(text.size()));
                     // Going through setText() instead would put a "text" event in the trace for
                     // every label loaded with a non-empty string.
                     t.text_ = std::move(text);
                 })
        .fieldFn("font", "string",
                 [](Text& t, const Json& j, LoadContext& ctx) {
                     t.font_ = readFieldValue<std::string>(j, ctx);
                 })
        .fieldFn("fontSize", "integer",
                 [](Text& t, const Json& j, LoadContext& ctx) {
                     const int size = readFieldValue<int>(j, ctx);
                     // An int has no NaN, so the plain form of the range test is enough here.
                     if (size <= 0 || size > kLargestFontSize)
                         ctx.fail("expected a font size above 0 and at most " +
                                  std::to_string(kLargestFontSize) + ", got " + brief(j));
                     t.fontSize_ = size;
                 })
        .fieldFn("color", "[r, g, b, a]",
                 [](Text& t, const Json& j, LoadContext& ctx) {
                     t.color_ = readFieldValue<Color>(j, ctx);
                 })
        .fieldFn(
            "alignment", "\"left\", \"center\" or \"right\"",
            [](Text& t, const Json& j, LoadContext& ctx) { t.alignment_ = readAlignment(j, ctx); })
        .fieldFn("raycastTarget", "boolean", [](Text& t, const Json& j, LoadContext& ctx) {
            t.raycastTarget_ = readFieldValue<bool>(j, ctx);
        });
    r.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .action("Click", &Button::click);
    r.add<PointerEvents>("PointerEvents").field("pointerDown", &PointerEvents::pointerDown);
    r.add<ScrollView>("ScrollView")
        .fieldFn("content", "object reference", readScrollContent)
        .fieldFn("viewport", "object reference", readScrollViewport)
        .field("vertical", &ScrollView::vertical)
        .fieldFn("verticalNormalizedPosition", "number",
                 [](ScrollView& v, const Json& j, LoadContext& ctx) {
                     const float position = readFieldValue<float>(j, ctx);
                     if (!(position >= 0 && position <= 1))
                         ctx.fail("expected a number from 0 (bottom) to 1 (top), got " + brief(j));
                     // Only stored, because the content may not be set yet and placing needs it.
                     // Awake() applies the value later; without this field the optional stays
                     // empty and the content keeps the place its own rect gives it.
                     v.initialPosition_ = position;
                 });
    r.add<Mask>("Mask");
    // Registered without fields: the slot holds no data, and holdsOverlay() asks only whether it
    // is there and enabled.
    r.add<OverlaySlot>("OverlaySlot");
    // Makes a reader for one float member of VerticalStack, so three fields share one range check:
    // room(&VerticalStack::spacing) gives a reader that writes s.spacing. The inner lambda copies
    // `field`, as it runs after room() has returned and a reference would dangle.
    auto room = [](float VerticalStack::*field) {
        return [field](VerticalStack& s, const Json& j, LoadContext& ctx) {
            s.*field = readNumberIn(j, 0, kLargestNumber, ctx);
        };
    };
    r.add<VerticalStack>("VerticalStack")
        .fieldFn("paddingTop", "number", room(&VerticalStack::paddingTop))
        .fieldFn("paddingBottom", "number", room(&VerticalStack::paddingBottom))
        .fieldFn("spacing", "number", room(&VerticalStack::spacing));
    r.add<KeyBinding>("KeyBinding")
        .fieldFn("key", "\"Space\", \"Escape\" or \"Enter\"",
                 [](KeyBinding& k, const Json& j, LoadContext& ctx) { k.key = readKey(j, ctx); })
        .fieldFn("ignoreFor", "seconds",
                 [](KeyBinding& k, const Json& j, LoadContext& ctx) {
                     const float seconds = readFieldValue<float>(j, ctx);
                     // Both ends are allowed: 0 and 60 load, while -1 and 60.5 are reported.
                     if (!(seconds >= 0 && seconds <= 60))
                         ctx.fail("expected 0 to 60 seconds, got " + j.dump());
                     k.ignoreFor = seconds;
                 })
        .field("onPress", &KeyBinding::onPress);
    r.add<AppQuit>("AppQuit").action("Quit", &AppQuit::Quit);
    r.add<Outline>("Outline")
        .fieldFn("effectColor", "[r, g, b, a]",
                 [](Outline& o, const Json& j, LoadContext& ctx) {
                     o.setEffectColor(readFieldValue<Color>(j, ctx));
                 })
        .fieldFn("effectDistance", "[x, y]", [](Outline& o, const Json& j, LoadContext& ctx) {
            // No sign or range check: each part may be negative, as in the default [1, -1].
            o.setEffectDistance(readFieldValue<Vec2>(j, ctx));
        });
}

}  // namespace eng
