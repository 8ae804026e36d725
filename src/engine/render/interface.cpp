// Walking the canvases and queueing their images and texts as textured quads in screen pixels.
#include "engine/render/detail/interface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/graphics/sprite.h"
#include "engine/render/detail/textures.h"
#include "engine/render/geometry.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/overlay_slot.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// Walks the engine's object trees from their roots and queues canvas images and texts as quads in
// screen pixels. For objects on a canvas, visit derives a Place (canvas, frame, map to pixels,
// clip) from the parent's, sets the clip and passes enabled components to drawImage and drawText.
// These build their geometry in the shared scratch_ and queue it before the next shape is begun.
// Parents go before their children, and the overlay callback runs at most once per walk.
constexpr float kPressedShade = 0.8f;
constexpr float kNotInteractableAlpha = 0.5f;

// Canvas units to screen pixels (y down from the top).
Affine2 canvasToPixels(const Canvas& canvas) {
    // The negative y scale flips the axis: on a screen 600 pixels high with a factor of 2, canvas
    // point (10, 50) lands on pixel (20, 500).
    const float s = canvas.scaleFactor();
    return Affine2::trs({0, static_cast<float>(canvas.engine().screenHeight())}, 0, {s, -s});
}

// The corners of a box from its bottom left, counter-clockwise, as DrawBatch::addQuad takes them.
void boxCorners(const Rect& box, Vec2 (&corners)[4]) {
    corners[0] = box.min();
    corners[1] = {box.x + box.width, box.y};
    corners[2] = box.max();
    corners[3] = {box.x, box.y + box.height};
}

// A clip box in whole pixels: those whose middles it covers.
SDL_Rect wholePixels(const Rect& box) {
    // Rounds the edges, not the size, so boxes that share an edge stay flush: x 10.4 and width 5.3
    // give left 10 and width 16 - 10 = 6.
    const int left = static_cast<int>(std::lround(box.x)),
              top = static_cast<int>(std::lround(box.y));
    return {left, top, static_cast<int>(std::lround(box.x + box.width)) - left,
            static_cast<int>(std::lround(box.y + box.height)) - top};
}

// The look a button gives its image.
Color buttonTint(const GameObject& object, Color color) {
    const Button* button = object.getComponent<Button>();
    // A switched-off button leaves the colour alone; otherwise both changes below can apply at
    // once.
    if (!button || !button->enabled()) return color;
    if (button->isPressed())
        color = {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade,
                 color.a};
    if (!button->interactable) color.a *= kNotInteractableAlpha;
    return color;
}

}  // namespace

// Cuts box and picture into three columns and three rows. The box cuts shrink when room is short,
// the picture cuts do not, so squeezed corners still show their whole part of the picture.
NineSlices nineSlices(const Rect& box, const Image::Border& border, float pixelsPerUnit,
                      Vec2 pictureSize) {
    // The borders in box units, all made smaller alike where a side has no room for both.
    float left = border.left / pixelsPerUnit, right = border.right / pixelsPerUnit;
    float top = border.top / pixelsPerUnit, bottom = border.bottom / pixelsPerUnit;
    // The smaller factor applies to all four borders: left and right of 20 in a box 30 wide give
    // 0.75, so 15 each and an empty middle column.
    float shrink = 1;
    if (left + right > box.width) shrink = std::min(shrink, box.width / (left + right));
    if (top + bottom > box.height) shrink = std::min(shrink, box.height / (top + bottom));
    left *= shrink;
    right *= shrink;
    top *= shrink;
    bottom *= shrink;
    // At least 1, so a picture size of zero cannot divide by zero.
    const float w = std::max(pictureSize.x, 1.0f), h = std::max(pictureSize.y, 1.0f);
    NineSlices s;
    s.x = {box.x, box.x + left, box.x + box.width - right, box.x + box.width};
    // Listed from the top down, as v is, so that row i of the box takes row i of the picture.
    s.y = {box.y + box.height, box.y + box.height - top, box.y + bottom, box.y};
    s.u = {0, std::min(border.left / w, 1.0f), std::max(1 - border.right / w, 0.0f), 1};
    s.v = {0, std::min(border.top / h, 1.0f), std::max(1 - border.bottom / h, 0.0f), 1};
    return s;
}

InterfaceDrawer::InterfaceDrawer(Engine& engine, TextureCache& textures, TextCache& texts)
    : engine_(engine), textures_(textures), texts_(texts) {}

void InterfaceDrawer::queue(GeometryQueue& queue, const std::function<void()>& atOverlaySlot) {
    overlayQueued_ = false;
    for (auto& root : engine_.roots()) visit(*root, std::nullopt, queue, atOverlaySlot);
    // The walk leaves the last object's clip set; what is queued next must not be cut by it.
    queue.setClip(std::nullopt);
}

namespace {
// Follows the same tests as visit: an inactive object or a disabled canvas hides everything below
// it, and a canvas is only looked for until one is found further up.
bool slotBelow(const GameObject& object, bool onCanvas) {
    if (!object.activeSelf()) return false;
    if (!onCanvas) {
        const Canvas* canvas = object.getComponent<Canvas>();
        if (canvas && !canvas->enabled()) return false;
        onCanvas = canvas != nullptr;
    }
    if (onCanvas && holdsOverlay(object)) return true;
    for (auto& child : object.children())
        if (slotBelow(*child, onCanvas)) return true;
    return false;
}
}  // namespace

bool InterfaceDrawer::showsOverlaySlot() const {
    for (auto& root : engine_.roots())
        if (slotBelow(*root, false)) return true;
    return false;
}

void InterfaceDrawer::visit(const GameObject& object, const std::optional<Place>& parent,
                            GeometryQueue& queue, const std::function<void()>& atOverlaySlot) {
    if (!object.activeSelf()) return;
    std::optional<Place> place;
    // Below a canvas the frame always comes from the parent's, so a Canvas component nested under
    // another one is not consulted here.
    if (parent) {
        const RectFrame frame = childFrame(parent->frame, object);
        place = Place{parent->canvas, frame, canvasToPixels(*parent->canvas) * frame.toCanvas,
                      parent->clip};
    } else if (const Canvas* canvas = object.getComponent<Canvas>()) {
        if (!canvas->enabled()) return;  // a switched-off canvas shows nothing
        const RectFrame frame = canvasFrame(*canvas);
        place = Place{canvas, frame, canvasToPixels(*canvas) * frame.toCanvas, std::nullopt};
    }
    // Narrowed before anything is drawn, so a mask also cuts its own object's image and text, and
    // the children inherit the result.
    if (place && masks(object))
        place->clip = narrowed(place->clip, pixelRect(*place->canvas, canvasBounds(place->frame)));
    if (place && place->clip && !(place->clip->width > 0 && place->clip->height > 0))
        return;  // masked away, with everything below it
    if (place) {
        // The queue keeps the last clip it was given, which may belong to another branch, so each
        // placed object sets its own.
        queue.setClip(place->clip ? std::optional<SDL_Rect>(wholePixels(*place->clip))
                                  : std::nullopt);
        for (auto& c : object.components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()))
                drawImage(object, *image, *place, queue);
            if (auto* text = dynamic_cast<const Text*>(c.get())) drawText(*text, *place, queue);
        }
        // Comes after the object's own components and before its children, so the overlay covers
        // the former and lies under the latter. The flag keeps a second slot from drawing it
        // again.
        if (holdsOverlay(object) && !overlayQueued_) {
            overlayQueued_ = true;
            // The overlay is not cut by the masks around its slot; the children set their clip
            // again when visited.
            queue.setClip(std::nullopt);
            if (atOverlaySlot) atOverlaySlot();
        }
    }
    // Without a canvas so far, place is passed on empty, so canvases below plain objects are still
    // found.
    for (auto& child : object.children()) visit(*child, place, queue, atOverlaySlot);
}

void InterfaceDrawer::drawImage(const GameObject& object, const Image& image, const Place& place,
                                GeometryQueue& queue) {
    SDL_Texture* texture = image.sprite.empty() ? nullptr : spriteTexture(image.sprite);
    const Color color = buttonTint(object, image.color());
    // A full radial fill needs no fan and goes on to the ordinary drawing below.
    if (image.fillMethod == ImageFill::Radial && image.fillAmount < 1) {
        drawRadialFill(place.frame.box, std::max(image.fillAmount, 0.0f), place.toPixels, color,
                       texture, queue);
        return;
    }
    // Slicing needs the picture's size in pixels. Without a texture, a border or a loaded sprite,
    // the image becomes one plain quad.
    const Sprite* picture = texture && image.border.any()
                                ? engine_.resources().load<Sprite>(image.sprite).get()
                                : nullptr;
    if (!picture) {
        Vec2 corners[4];
        boxCorners(place.frame.box, corners);
        drawQuad(corners, place.toPixels, color, texture, queue);
        return;
    }
    scratch_.vertices.clear();
    scratch_.indices.clear();
    scratch_.blend = BlendMode::Normal;
    const NineSlices slices =
        nineSlices(place.frame.box, image.border, image.pixelsPerUnit,
                   {static_cast<float>(picture->width), static_cast<float>(picture->height)});
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // The y cuts descend, so row + 1 is the lower edge: cuts of 100 and 80 give a piece
            // starting at 80 and 20 high.
            const Rect piece{slices.x[column], slices.y[row + 1],
                             slices.x[column + 1] - slices.x[column],
                             slices.y[row] - slices.y[row + 1]};
            // Borders of zero, or a middle squeezed away, leave pieces with no area.
            if (!(piece.width > 0 && piece.height > 0)) continue;
            Vec2 corners[4];
            boxCorners(piece, corners);
            scratch_.addQuad(corners, color, {slices.u[column], slices.v[row]},
                             {slices.u[column + 1], slices.v[row + 1]});
        }
    queue.add(scratch_, place.toPixels, texture);
}

void InterfaceDrawer::drawRadialFill(const Rect& box, float amount, const Affine2& toPixels,
                                     Color color, SDL_Texture* texture, GeometryQueue& queue) {
    // Besides having nothing to show, an empty box would divide by zero in the texture
    // coordinates.
    if (!(amount > 0) || !(box.width > 0 && box.height > 0)) return;
    // A fan from the box's middle: the edge where the sweep starts (straight up), the corners it
    // passes clockwise, the edge where it ends. Box units run up, the picture's v runs down.
    const Vec2 c = box.center(), half{box.width / 2, box.height / 2};
    // Follows a ray from the middle to the nearer pair of sides; 1e30 stands for a pair it runs
    // parallel to. In a box of 40 by 20, straight up gives min(1e30, 10), a point 10 above the
    // middle.
    auto onEdge = [&](float clockwise) {
        const float a = kPi / 2 - clockwise;
        const Vec2 d{std::cos(a), std::sin(a)};
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    const float sweep = 2 * kPi * amount;
    std::vector<std::pair<float, Vec2>> rim{{0.0f, onEdge(0)}};
    for (const Vec2 corner : {Vec2{half.x, half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, -half.y},
                              Vec2{-half.x, half.y}}) {
        // atan2 counts counter-clockwise from the right, the sweep clockwise from the top. In a
        // square box the top right corner gives an eighth of a turn; the top left gives minus an
        // eighth, wrapped to seven eighths.
        float clockwise = kPi / 2 - std::atan2(corner.y, corner.x);
        if (clockwise < 0) clockwise += 2 * kPi;
        // A corner exactly at the sweep's end is left out, since the end point added below already
        // lies there.
        if (clockwise < sweep) rim.emplace_back(clockwise, c + corner);
    }
    rim.emplace_back(sweep, onEdge(sweep));
    // Neighbours in rim share a triangle, so the angles must ascend.
    std::sort(rim.begin(), rim.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    auto vertex = [&](Vec2 p) {
        return DrawVertex{p, color, {(p.x - box.x) / box.width, 1 - (p.y - box.y) / box.height}};
    };
    scratch_.vertices.clear();
    scratch_.indices.clear();
    scratch_.blend = BlendMode::Normal;
    scratch_.vertices.push_back(vertex(c));
    for (const auto& point : rim) scratch_.vertices.push_back(vertex(point.second));
    // Vertex 0 is the middle. Half a sweep has four rim points (start, two right corners, end),
    // which make triangles 0-1-2, 0-2-3 and 0-3-4.
    for (int i = 1; i + 1 < static_cast<int>(scratch_.vertices.size()); ++i)
        for (int k : {0, i, i + 1}) scratch_.indices.push_back(k);
    queue.add(scratch_, toPixels, texture);
}

void InterfaceDrawer::drawText(const Text& text, const Place& place, GeometryQueue& queue) {
    const std::string& file = fontFile(text.font());
    if (file.empty() || text.text().empty()) return;
    // Pixels per box unit: the canvas scale times the boxes' own scaling on the way down.
    const float scale = std::sqrt(std::fabs(place.toPixels.determinant()));
    // The y flip makes the determinant negative, hence the absolute value: scales of 2 and -2 give
    // 2. A scale of zero would divide by zero below.
    if (!(scale > 0)) return;
    // Letters are rendered at their final size on screen: font size 20 at scale 1.5 asks for 30
    // pixels.
    const int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * scale));
    const int wrapWidth = static_cast<int>(std::floor(place.frame.box.width * scale));
    const TextTexture* rendered =
        texts_.get(text.text(), file, pixelSize, std::max(wrapWidth, 0), text.alignment());
    if (!rendered) return;

    const Rect& box = place.frame.box;
    // Back to box units, which toPixels scales up again: 90 pixels at 1.5 become 60 units.
    const float w = static_cast<float>(rendered->width) / scale;
    const float h = static_cast<float>(rendered->height) / scale;
    // Centred unless the alignment says otherwise. Vertically it is always centred, so text taller
    // than its box sticks out equally above and below.
    float x = box.center().x - w / 2;
    if (text.alignment() == TextAlignment::Left) x = box.x;
    if (text.alignment() == TextAlignment::Right) x = box.x + box.width - w;
    Vec2 corners[4];
    boxCorners({x, box.center().y - h / 2, w, h}, corners);
    Affine2 toPixels = place.toPixels;
    // Upright text lands on whole pixels, so its letters stay as sharp as they were rendered.
    if (std::fabs(toPixels.b) < 1e-6f && std::fabs(toPixels.c) < 1e-6f) {
        // Corner 3 is the top left. Moving the whole map by its rounding error (100.4 shifts by
        // -0.4) keeps the size and carries the outline copies along.
        const Vec2 topLeft = toPixels.apply(corners[3]);
        toPixels.tx += std::round(topLeft.x) - topLeft.x;
        toPixels.ty += std::round(topLeft.y) - topLeft.y;
    }
    if (const Outline* outline = outlineOf(text.gameObject())) {
        // The outline fades with its text, as the letters' own alpha scales it.
        Color shade = outline->effectColor();
        shade.a *= text.color().a;
        const Vec2 d = outline->effectDistance();
        // Four diagonal copies are queued before the letters, which then cover them. The distance
        // is in box units, so it grows with the canvas scale.
        for (const Vec2 shift :
             {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}}) {
            const Vec2 shifted[4] = {corners[0] + shift, corners[1] + shift, corners[2] + shift,
                                     corners[3] + shift};
            drawQuad(shifted, toPixels, shade, rendered->texture, queue);
        }
    }
    drawQuad(corners, toPixels, text.color(), rendered->texture, queue);
}

// Overwrites scratch_, so it must not be called while another shape is being built there.
void InterfaceDrawer::drawQuad(const Vec2 (&corners)[4], const Affine2& toPixels, Color color,
                               SDL_Texture* texture, GeometryQueue& queue) {
    scratch_.vertices.clear();
    scratch_.indices.clear();
    scratch_.blend = BlendMode::Normal;
    scratch_.addQuad(corners, color);
    queue.add(scratch_, toPixels, texture);
}

SDL_Texture* InterfaceDrawer::spriteTexture(const std::string& path) {
    if (unusableSprites_.count(path)) return nullptr;
    try {
        // A missing sprite and a LoadError, including one thrown by the texture cache, both end in
        // the path being remembered as unusable.
        if (auto sprite = engine_.resources().load<Sprite>(path))
            return textures_.get(sprite->file);
        std::fprintf(stderr, "drawing: no picture '%s'; its image is drawn plain\n", path.c_str());
    } catch (const LoadError& e) {
        std::fprintf(stderr, "drawing: %s; its image is drawn plain\n", e.what());
    }
    // Not looked for again: a broken file would otherwise be decoded every frame.
    unusableSprites_.insert(path);
    return nullptr;
}

const std::string& InterfaceDrawer::fontFile(const std::string& path) {
    auto it = fontFiles_.find(path);
    if (it == fontFiles_.end()) {
        // An empty result is kept too, so a missing font is searched for and reported only once.
        it = fontFiles_.emplace(path, engine_.resources().locate(path, ".ttf")).first;
        if (it->second.empty())
            std::fprintf(stderr, "drawing: no font '%s'; its texts are not drawn\n", path.c_str());
    }
    return it->second;
}

}  // namespace eng
