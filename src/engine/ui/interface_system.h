// The interface's part of the frame loop: at the interface step it takes the queued pointer events
// in order and delivers each to the widget under it. The topmost object whose graphic holds the
// point is hit (later canvases over earlier ones, later siblings over earlier ones, children over
// their parents; hidden objects take no part); the event goes to that object or, when it has no
// Button or PointerEvents, to its nearest ancestor that has one. A hit with no such object ends
// there: it blocks what lies below. Masks (ui_mask.h) keep points outside their boxes from the
// objects below them; a scroll view catches pointers in its viewport.
//
// A press in a scroll view's viewport (on a button in the list or between them) is a tap until it
// has moved the view's drag threshold; from then on it drags the nearest scroll view at or above
// the object it hit, and the button it went down on lets go without a click. The mouse wheel
// scrolls the nearest scroll view at or above the object under it.
#pragma once

#include <map>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/platform/input.h"

namespace eng {

class Engine;
class ScrollView;

// The primary pointer (the first finger down, or the mouse's main button) as this frame's
// interface step left it: pressed, released or held, and where.
struct PrimaryPointer {
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;
    Vec2 position;  // pixels from the top left
    int pointerId = -1;
};

class InterfaceSystem : public System {
public:
    // The engine makes one for itself.
    explicit InterfaceSystem(Engine& engine) : engine_(engine) {}

    // The queue the platform and scripted input fill.
    PointerInput& input() { return input_; }
    // Frame step 6: delivers the queued events in order.
    void interfaceEvents() override;

    // The topmost object under a screen point (pixels) whose graphic catches pointers; nullptr
    // when there is none.
    GameObject* hitTest(Vec2 pixels) const;
    // The object that takes a pointer at the point: the hit object or its nearest ancestor with a
    // Button or PointerEvents; nullptr when nothing is hit or the hit object blocks.
    GameObject* targetAt(Vec2 pixels) const;
    // The scroll view a press at the point would drag (and the wheel there would scroll): the
    // nearest one at or above the hit object that can scroll and whose viewport holds the point.
    ScrollView* scrollViewAt(Vec2 pixels) const;
    // The pointer downs of this frame's interface step, in order, whatever they hit.
    const std::vector<PointerEventData>& pointerDownsThisFrame() const { return downsThisFrame_; }
    // The primary pointer's state for this frame.
    const PrimaryPointer& primary() const { return primary_; }

private:
    // A press in a scroll view: where it went down, and whether it has become a drag.
    struct ScrollPress {
        Ref<ScrollView> view;
        Vec2 pressedAt;
        bool dragging = false;
    };
    void deliver(const PointerEvent& event);
    void trackPrimary(const PointerEvent& event);
    void press(const PointerEvent& event);
    // Moves and ups; true when a scroll view's drag took the event.
    bool dragScroll(const PointerEvent& event);
    void startDrag(int pointerId, ScrollPress& scroll);

    Engine& engine_;
    PointerInput input_;
    std::map<int, ObjectRef> pressed_;          // pointer id -> the object its down went to
    std::map<int, ScrollPress> scrollPresses_;  // pointer id -> the scroll view it went down in
    std::vector<PointerEventData> downsThisFrame_;
    PrimaryPointer primary_;
};

// The engine's pointer input queue.
PointerInput& pointerInput(Engine& engine);
// The engine's primary pointer for this frame.
const PrimaryPointer& primaryPointer(Engine& engine);

}  // namespace eng
