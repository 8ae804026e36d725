// The interface's part of a frame, drawn over the world: every enabled canvas's objects in the
// order the pointer hit test sees them (later canvases over earlier ones, later siblings over
// earlier ones, children over their parents). An Image fills its box in its colour, textured with
// its sprite when it names one; a Button darkens its Image while pressed and halves its alpha
// while not interactable; a Text draws its string in its font, size (scaled with the canvas),
// colour and alignment, centred vertically in its box, over its Outline when it has one. An Image
// with a border is drawn in nine slices (see image.h). A Mask
// limits its object and everything below it to its box. Turned and scaled boxes turn and scale
// what they draw. An active OverlaySlot is where the world's Overlay layer goes (see
// overlay_slot.h).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/graphics/draw_geometry.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"

struct SDL_Texture;

namespace eng {

class Canvas;
class Engine;
class GameObject;
class GeometryQueue;
class Text;
class TextCache;
class TextureCache;

// Where the nine slices of a bordered image lie: the four edges of the columns from the left and
// of the rows from the top, in box units, and the picture's texture coordinates at each.
struct NineSlices {
    std::array<float, 4> x, y;  // y from the top edge down
    std::array<float, 4> u, v;
};
NineSlices nineSlices(const Rect& box, const Image::Border& border, float pixelsPerUnit,
                      Vec2 pictureSize);

class InterfaceDrawer {
public:
    // Draws the engine's canvases with these caches, which must outlive the drawer.
    InterfaceDrawer(Engine& engine, TextureCache& textures, TextCache& texts);

    // Queues every canvas's graphics, over what is queued already; `atOverlaySlot` is called
    // once, at the first active OverlaySlot, to queue what goes there.
    void queue(GeometryQueue& queue, const std::function<void()>& atOverlaySlot = {});
    // Whether an active OverlaySlot is on a shown canvas.
    bool showsOverlaySlot() const;

private:
    struct Place {
        const Canvas* canvas;
        RectFrame frame;
        Affine2 toPixels;          // the frame's box units to screen pixels
        std::optional<Rect> clip;  // screen pixels left open by masks; nothing: all of them
    };
    void visit(const GameObject& object, const std::optional<Place>& parent, GeometryQueue& queue,
               const std::function<void()>& atOverlaySlot);
    void drawImage(const GameObject& object, const Image& image, const Place& place,
                   GeometryQueue& queue);
    void drawText(const Text& text, const Place& place, GeometryQueue& queue);
    // Queues the share `amount` of the box, swept clockwise from its top, painted like a quad.
    void drawRadialFill(const Rect& box, float amount, const Affine2& toPixels, Color color,
                        SDL_Texture* texture, GeometryQueue& queue);
    // Queues one quad of box units, painted with `texture`, in `color`.
    void drawQuad(const Vec2 (&corners)[4], const Affine2& toPixels, Color color,
                  SDL_Texture* texture, GeometryQueue& queue);
    SDL_Texture* spriteTexture(const std::string& path);
    const std::string& fontFile(const std::string& path);

    Engine& engine_;
    TextureCache& textures_;
    TextCache& texts_;
    DrawBatch scratch_;                             // reused for every quad
    bool overlayQueued_ = false;                    // this frame's slot has been filled
    std::map<std::string, std::string> fontFiles_;  // font path -> file ("" when missing)
    std::set<std::string> unusableSprites_;         // sprite paths missing or broken, reported once
};

}  // namespace eng
