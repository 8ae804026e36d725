// A picture drawn on a scene object: which sprite, tinted how, how large in the object's local
// units, and where in the drawing order (layer, then order within the layer). Switching the
// component off means "not drawn"; game logic reads a switched-off sprite as a crushed piece.
// It draws one quad of its size centred on its object, moved, turned, scaled and mirrored with
// the object's world transform.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/graphics/draw_geometry.h"
#include "engine/graphics/sprite.h"

namespace eng {

// Drawing layers, back to front. Overlay is drawn over the world and its interface's dimming: at
// the place of an active OverlaySlot in the interface (over a panel's dimmer, under its buttons),
// or, while none is shown, over the rest of the world.
enum class SortingLayer { Background, Default, Foreground, Overlay };

// The layer a scene file names ("Background", "Default", "Foreground", "Overlay"); empty for any
// other name.
std::optional<SortingLayer> sortingLayerNamed(std::string_view name);
// The name scene files use for a layer.
const char* sortingLayerName(SortingLayer layer);

class SpriteRenderer final : public Component, public Tintable, public WorldDrawable {
public:
    // The picture; empty draws nothing.
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // The tint, white by default.
    Color color() const override { return color_; }
    void setColor(Color value) override { color_ = value; }
    // Drawing size in the object's local units.
    Vec2 size() const { return size_; }
    void setSize(Vec2 value) { size_ = value; }
    // The drawing layer, Default unless the scene file says otherwise.
    SortingLayer sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(SortingLayer layer) { sortingLayer_ = layer; }
    // Order within the layer; higher draws on top.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    // Resource path of the material; empty for the plain one.
    const std::string& material() const { return material_; }
    void setMaterial(std::string path) { material_ = std::move(path); }
    // Mirror the picture across its vertical (flipX) or horizontal (flipY) axis.
    bool flipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    // The picture's quad in world units; nothing when switched off, hidden or without a picture.
    void appendGeometry(std::vector<DrawBatch>& out) const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_{};
    Vec2 size_{1, 1};
    SortingLayer sortingLayer_ = SortingLayer::Default;
    int sortingOrder_ = 0;
    std::string material_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
