// A line drawing: a strip of quads along a polyline, its width and colour running from the
// first point to the last, painted with a material. Scene-file fields: `points` [[x, y(, z)],
// ...], `startWidth`, `endWidth` (world units, default 1), `startColor`, `endColor` (default
// white, tinted by the material's colour), `material` (path; absent: plain colour),
// `useWorldSpace` (default true; false: the points, and so the width, are in the object's local
// units and move, turn and scale with it), `tileTexture` (default false: the picture is
// stretched once along the line; true: it repeats once per world unit of length times the
// material's tiling x), `sortingLayer`, `sortingOrder`. Switched off it draws nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/graphics/draw_geometry.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite_renderer.h"

namespace eng {

class LineRenderer final : public Component, public WorldDrawable {
public:
    // --- the points; z is kept but does not affect the drawing
    // How many points the line has.
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Grows (new points at the origin) or shrinks the list of points.
    void setPositionCount(int count);
    // Point i; the origin when i is out of range.
    Vec3 position(int index) const;
    // Moves point i; does nothing when i is out of range.
    void setPosition(int index, Vec3 point);
    // Replaces every point.
    void setPositions(std::vector<Vec3> points) { points_ = std::move(points); }
    // Every point, first to last.
    const std::vector<Vec3>& positions() const { return points_; }

    // --- look
    // Width at the first point.
    float startWidth() const { return startWidth_; }
    // Width at the last point.
    float endWidth() const { return endWidth_; }
    // Widths at the first and the last point, world units (line units in local space).
    void setWidths(float start, float end);
    // Colour at the first point.
    Color startColor() const { return startColor_; }
    // Colour at the last point.
    Color endColor() const { return endColor_; }
    // Colours at the first and the last point.
    void setColors(Color start, Color end);
    // The material; null when none.
    const std::shared_ptr<Material>& material() const { return material_; }
    // The material; null draws plain colour.
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
    // Whether the points are world positions.
    bool useWorldSpace() const { return useWorldSpace_; }
    // False: the points are in the object's local units.
    void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
    // Whether the picture repeats along the line.
    bool tileTexture() const { return tileTexture_; }
    // True: the material's picture repeats along the line by its length.
    void setTileTexture(bool tile) { tileTexture_ = tile; }
    // The drawing layer.
    SortingLayer sortingLayer() const { return sortingLayer_; }
    // The drawing layer, Default unless set.
    void setSortingLayer(SortingLayer layer) { sortingLayer_ = layer; }
    // Order within the layer.
    int sortingOrder() const { return sortingOrder_; }
    // Order within the layer; higher draws on top.
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // The strip of quads in world units; nothing when switched off or shorter than two points.
    void appendGeometry(std::vector<DrawBatch>& out) const override;

private:
    std::vector<Vec3> points_;
    float startWidth_ = 1, endWidth_ = 1;
    Color startColor_{}, endColor_{};
    std::shared_ptr<Material> material_;
    bool useWorldSpace_ = true;
    bool tileTexture_ = false;
    SortingLayer sortingLayer_ = SortingLayer::Default;
    int sortingOrder_ = 0;
};

}  // namespace eng
