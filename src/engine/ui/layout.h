// Layout of the objects on an interface canvas. Each object's box follows from its parent's box
// and its RectTransform: the anchors span a part of the parent's box, `size` is added to that
// span, and the pivot sits at the anchors' reference point plus `position`. The object's local
// rotation and scale then turn and scale its box, and everything below it, about its pivot.
// All boxes are in canvas units (see ui_canvas.h) unless a name says pixels.
#pragma once

#include <string_view>

#include "engine/base/math.h"
#include "engine/core/rect_transform.h"

namespace eng {

class Canvas;
class Engine;
class GameObject;

// An axis-aligned box: its corner of smallest coordinates and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // The corner of smallest coordinates.
    Vec2 min() const { return {x, y}; }
    // The corner of largest coordinates.
    Vec2 max() const { return {x + width, y + height}; }
    // The middle of the box.
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // Whether the point is in the box; edges count as inside.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// The overlap of two boxes; a box of no size when they do not meet.
Rect intersection(const Rect& a, const Rect& b);

// Where an object's box lies: the box in the object's own frame, and the map from that frame to
// canvas units (its ancestors' and its own rotation and scale).
struct RectFrame {
    Rect box;
    Affine2 toCanvas;
};

// The outermost Canvas among the object and its ancestors; nullptr when it is on no canvas.
Canvas* canvasOf(const GameObject& object);
// The object's rect, or the default one when its file gave none; in a VerticalStack, where the
// stack puts it.
RectTransform rectOf(const GameObject& object);
// Lays out `rect` in its parent's box (both in the parent's frame).
Rect layoutRect(const RectTransform& rect, const Rect& parentBox);
// The frame of a canvas's own object: the whole screen (its own rect and transform do not count).
RectFrame canvasFrame(const Canvas& canvas);
// A child's frame from its parent's.
RectFrame childFrame(const RectFrame& parent, const GameObject& child);
// The object's frame, composed from its canvas down; an empty frame when it is on no canvas.
RectFrame rectFrame(const GameObject& object);
// Whether a point in canvas units falls in the frame's box.
bool frameContains(const RectFrame& frame, Vec2 canvasPoint);
// The frame's box in canvas units (its bounds when turned).
Rect canvasBounds(const RectFrame& frame);
// The object's box in canvas units (its bounds when turned); empty when it is on no canvas.
Rect canvasRect(const GameObject& object);
// A box in the canvas's units as screen pixels, x and y of its top left corner.
Rect pixelRect(const Canvas& canvas, const Rect& units);
// The object's box in screen pixels, x and y of its top left corner (its bounds when turned);
// empty when it is on no canvas.
Rect screenRect(const GameObject& object);
// Makes the object's laid-out box `size` canvas units, keeping its anchors, pivot and position
// (for stretched anchors the size left over after the anchors' span is stored).
void setRectSize(GameObject& object, Vec2 size);
// The first active object named `name` on a canvas, in scene order; nullptr when there is none.
GameObject* findInterfaceObject(const Engine& engine, std::string_view name);

}  // namespace eng
