// Layout of canvas objects: boxes from anchors, pivots and sizes, composed down the tree.
#include "engine/ui/layout.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/vertical_stack.h"

namespace eng {
namespace {
// The size of the part of the parent's box between the anchors.
Vec2 anchorSpan(const RectTransform& rect, const Rect& parentBox) {
    // Anchors at 0.25 and 0.75 in a parent 200 wide span 100. Equal anchors span 0, which leaves
    // the rect's own size to set the box alone.
    return {parentBox.width * (rect.anchorMax.x - rect.anchorMin.x),
            parentBox.height * (rect.anchorMax.y - rect.anchorMin.y)};
}
}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Boxes covering x 0 to 10 and 20 to 30 give x = 20 and right = 10; the clamp turns that width
    // of -10 into 0.
    return {x, y, std::max(right - x, 0.0f), std::max(top - y, 0.0f)};
}

Canvas* canvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    // The walk goes on to the root instead of stopping at the first canvas, so a canvas nested in
    // another is laid out as an ordinary child of the outer one.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) outermost = c;
    return outermost;
}

RectTransform rectOf(const GameObject& object) {
    RectTransform rect = unstackedRect(object);
    // Only the direct parent's stack counts; it starts from the object's own rect, so that has to
    // be read first.
    if (const GameObject* parent = object.parent())
        if (const VerticalStack* stack = stackOf(*parent)) rect = stackedRect(object, *stack, rect);
    return rect;
}

// For a parent from 0 to 200, anchors 0.25 and 0.75, size 20, pivot 0.5 and position 0: the span
// is 100, the width 120 and the pivot lands at 100, so the box runs from 40 to 160, 10 past each
// anchor.
Rect layoutRect(const RectTransform& rect, const Rect& parentBox) {
    const Vec2 span = anchorSpan(rect, parentBox);
    const Vec2 anchorLow{parentBox.x + parentBox.width * rect.anchorMin.x,
                         parentBox.y + parentBox.height * rect.anchorMin.y};
    const Vec2 size = span + rect.size;
    // The reference point between the anchors is weighted by the pivot, so a stretched box
    // grows about its pivot when `size` changes.
    const Vec2 pivotAt{anchorLow.x + span.x * rect.pivot.x + rect.position.x,
                       anchorLow.y + span.y * rect.pivot.y + rect.position.y};
    return {pivotAt.x - size.x * rect.pivot.x, pivotAt.y - size.y * rect.pivot.y, size.x, size.y};
}

RectFrame canvasFrame(const Canvas& canvas) {
    const Vec2 size = canvas.size();
    return {{0, 0, size.x, size.y}, Affine2{}};
}

RectFrame childFrame(const RectFrame& parent, const GameObject& child) {
    const RectTransform rect = rectOf(child);
    const Rect box = layoutRect(rect, parent.box);
    const Vec2 pivotAt{box.x + box.width * rect.pivot.x, box.y + box.height * rect.pivot.y};
    const Vec3 scale = child.localScale();
    // The right-hand factor applies first: it moves the pivot to the origin, then the left one
    // scales, turns and moves it back, so the pivot stays put. With the pivot at x 100 and scale
    // 2, a point at 110 goes to 120.
    const Affine2 aboutPivot = Affine2::trs(pivotAt, child.localRotation(), {scale.x, scale.y}) *
                               Affine2::trs(pivotAt * -1.0f, 0, {1, 1});
    return {box, parent.toCanvas * aboutPivot};
}

RectFrame rectFrame(const GameObject& object) {
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return {};
    // This ends the recursion. Every object below the canvas has a parent, so the next line can
    // dereference it.
    if (&canvas->gameObject() == &object) return canvasFrame(*canvas);
    return childFrame(rectFrame(*object.parent()), object);
}

bool frameContains(const RectFrame& frame, Vec2 canvasPoint) {
    // Taking the point back into the object's own frame tests a turned box by its true outline,
    // not by its larger bounds.
    return frame.box.contains(frame.toCanvas.inverse().apply(canvasPoint));
}

Rect canvasBounds(const RectFrame& frame) {
    const Rect& b = frame.box;
    const Vec2 corners[] = {b.min(), {b.x + b.width, b.y}, b.max(), {b.x, b.y + b.height}};
    // Both limits start from a real corner; starting from zero would stretch the bounds to the
    // canvas origin.
    Vec2 low = frame.toCanvas.apply(corners[0]), high = low;
    for (const Vec2 c : corners) {
        const Vec2 p = frame.toCanvas.apply(c);
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect canvasRect(const GameObject& object) {
    if (!canvasOf(object)) return {};
    return canvasBounds(rectFrame(object));
}

Rect pixelRect(const Canvas& canvas, const Rect& units) {
    // The top left corner in pixels is the box's low x and high y in canvas units.
    const Vec2 topLeft = canvas.toScreen({units.x, units.y + units.height});
    const float s = canvas.scaleFactor();
    return {topLeft.x, topLeft.y, units.width * s, units.height * s};
}

Rect screenRect(const GameObject& object) {
    const Canvas* canvas = canvasOf(object);
    if (!canvas) return {};
    return pixelRect(*canvas, canvasRect(object));
}

void setRectSize(GameObject& object, Vec2 size) {
    RectTransform rect = rectOf(object);
    Vec2 span{0, 0};
    const Canvas* canvas = canvasOf(object);
    if (canvas && &canvas->gameObject() != &object && object.parent())
        span = anchorSpan(rect, rectFrame(*object.parent()).box);
    // layoutRect adds the span back: a wanted width of 150 over a span of 100 stores 50. For the
    // canvas's own object, or one on no canvas, the span stays 0 and the size is stored whole.
    rect.size = size - span;
    object.rect = rect;
}

GameObject* findInterfaceObject(const Engine& engine, std::string_view name) {
    GameObject* found = nullptr;
    engine.forEachObject([&](GameObject& o) {
        // The visit carries on after a match, so the check on `found` keeps a later object of the
        // same name from replacing the first.
        if (!found && o.name() == name && o.activeInHierarchy() && canvasOf(o)) found = &o;
    });
    return found;
}

}  // namespace eng
