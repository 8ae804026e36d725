// A vertical scroll view, as lists on phones behave: its content box slides up and down behind its
// viewport box. A finger that goes down in the viewport and moves drags the content along; let go
// while moving and the content glides on, slowing down; dragged past an end it stretches with
// growing resistance and springs back once let go. The mouse wheel scrolls it by steps. All motion
// runs on real time, so the menus of a paused game still scroll.
//
// The scroll offset is how far the content's top has moved up past the viewport's top, in canvas
// units: 0 shows the top of the content, maxScrollOffset() its bottom. Content no taller than the
// viewport rests with its top at the viewport's top. The view scrolls along its canvas's vertical;
// it is not meant to be turned.
//
// The interface system hands it the pointers (see ui_system.h): a press in the viewport, even one
// on a button in the list, becomes a drag once it has moved kDragThreshold canvas units.
#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {

class TypeRegistry;

class ScrollView : public Component {
public:
    // Share of the glide speed left after one second.
    static constexpr float kDecelerationRate = 0.135f;
    // About the seconds a stretched end takes to spring back.
    static constexpr float kElasticity = 0.1f;
    // Canvas units the content moves for one notch of the mouse wheel.
    static constexpr float kWheelStep = 100;
    // Canvas units a press must move before it drags (12 pixels on the reference screen).
    static constexpr float kDragThreshold = 12;

    ObjectRef content;     // the box that moves: a descendant of the viewport
    ObjectRef viewport;    // the box it shows through; empty: the scroll view's own object
    bool vertical = true;  // off: the view does not scroll at all

    // The object whose box the content shows through.
    GameObject* viewportObject() const;
    // How far the content's top lies above the viewport's top, in canvas units (below 0 or above
    // maxScrollOffset() while an end is stretched).
    float scrollOffset() const;
    // The offset that shows the content's bottom; 0 when the content is no taller than the view.
    float maxScrollOffset() const;
    // 1 with the content's top shown, 0 with its bottom shown, beyond while an end is stretched;
    // 1 when there is nothing to scroll (the content rests at the top).
    float verticalNormalizedPosition() const;
    // Places the content at once at a position from 0 (bottom) to 1 (top), clamped; stops any
    // glide and lets go of a finger that held it.
    void setVerticalNormalizedPosition(float position);
    // The content's speed, canvas units per second, above 0 moving up (towards the bottom end).
    float velocity() const { return velocity_; }
    // A finger is dragging the content.
    bool isDragging() const { return dragPointer_.has_value(); }

    // --- pointers, from the interface system (positions in screen pixels)
    // Enabled, active, vertical, with a content and a viewport on a canvas.
    bool canScroll() const;
    // Whether the screen point lies in the viewport's box.
    bool viewportContains(Vec2 pixels) const;
    // Whether a pointer that went down at `from` and is now at `to` has moved far enough to drag.
    bool isDragMotion(Vec2 from, Vec2 to) const;
    // A pointer went down in the viewport: a gliding list stops under the finger.
    void pointerPressed();
    // The pointer that went down at `pressedAt` starts dragging; false when another one already is.
    bool beginDrag(int pointerId, Vec2 pressedAt);
    // The dragging pointer moved: the content follows it, stretching past the ends.
    void drag(int pointerId, Vec2 pixels);
    // The dragging pointer came up: the content glides on or springs back.
    void endDrag(int pointerId);
    // The wheel turned over the viewport (notches above 0 scroll up); stops at the ends.
    void scrollWheel(float notches);

    // Places the content where the scene file's verticalNormalizedPosition asks.
    void Awake() override;
    // Measures the finger's speed while dragging; glides and springs back otherwise.
    void Update() override;
    // A switched-off view lets go of its finger and stops.
    void OnDisable() override;

private:
    friend void registerUiTypes(TypeRegistry& registry);

    struct Placement {
        float offset;      // scrollOffset()
        float maxOffset;   // maxScrollOffset()
        float viewHeight;  // the viewport's height in canvas units
    };
    std::optional<Placement> placement() const;
    void setScrollOffset(float offset);
    float canvasY(Vec2 pixels) const;

    std::optional<float> initialPosition_;  // the scene file's verticalNormalizedPosition
    std::optional<int> dragPointer_;
    float dragStartOffset_ = 0;   // the unstretched offset when the drag began
    float dragStartPointer_ = 0;  // the press's height in canvas units
    float velocity_ = 0;
    float previousOffset_ = 0;  // at the last frame update, for the finger's speed
};

}  // namespace eng
