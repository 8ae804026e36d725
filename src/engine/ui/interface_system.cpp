// Hit-testing the canvases; delivering pointer events to buttons, pointer hooks and scroll views.
#include "engine/ui/interface_system.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

bool takesPointers(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const PointerEvents*>(c.get()))
            return true;
    }
    return false;
}

bool catchesPointers(const GameObject& o) {
    if (takesPointers(o)) return true;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget)
            return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget())
            return true;
    }
    return false;
}

// A scroll view catches pointers in its viewport, so a drag can start between the list's items.
bool scrollViewHolds(const GameObject& o, Vec2 pixels) {
    const ScrollView* view = o.getComponent<ScrollView>();
    return view && view->canScroll() && view->viewportContains(pixels);
}

// One hit-test: walks the scene in drawing order, so the last object that holds the point is
// the topmost.
struct HitWalk {
    Vec2 pixels;
    GameObject* hit = nullptr;

    // Where a visited object lies on its canvas, and the screen area its masks leave open.
    struct Place {
        const Canvas* canvas;
        RectFrame frame;
        Vec2 canvasPoint;
        std::optional<Rect> clip;
    };

    void visit(GameObject& o, const std::optional<Place>& parent) {
        if (!o.activeSelf()) return;
        std::optional<Place> place;
        if (parent) {
            place = Place{parent->canvas, childFrame(parent->frame, o), parent->canvasPoint,
                          parent->clip};
        } else if (const Canvas* canvas = o.getComponent<Canvas>()) {
            if (!canvas->enabled()) return;  // a switched-off canvas shows nothing
            place = Place{canvas, canvasFrame(*canvas), canvas->fromScreen(pixels), std::nullopt};
        }
        if (place) {
            if (masks(o)) {
                const Rect box = pixelRect(*place->canvas, canvasBounds(place->frame));
                place->clip = narrowed(place->clip, box);
            }
            if ((!place->clip || place->clip->contains(pixels)) && holds(o, *place)) hit = &o;
        }
        for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), place);
    }

    bool holds(const GameObject& o, const Place& place) const {
        return (catchesPointers(o) && frameContains(place.frame, place.canvasPoint)) ||
               scrollViewHolds(o, pixels);
    }
};

// The object that takes a pointer that hit `hit`: it or its nearest ancestor with a Button or
// PointerEvents, up to its canvas; nullptr when there is none.
GameObject* targetOf(GameObject* hit) {
    if (!hit) return nullptr;
    const GameObject* canvasObject = &canvasOf(*hit)->gameObject();
    for (GameObject* o = hit; o; o = o->parent()) {
        if (takesPointers(*o)) return o;
        if (o == canvasObject) break;
    }
    return nullptr;
}

// The nearest scroll view at or above `hit`, up to its canvas, that can scroll with the point in
// its viewport.
ScrollView* scrollViewOf(GameObject* hit, Vec2 pixels) {
    if (!hit) return nullptr;
    const GameObject* canvasObject = &canvasOf(*hit)->gameObject();
    for (GameObject* o = hit; o; o = o->parent()) {
        if (scrollViewHolds(*o, pixels)) return o->getComponent<ScrollView>();
        if (o == canvasObject) break;
    }
    return nullptr;
}

}  // namespace

GameObject* InterfaceSystem::hitTest(Vec2 pixels) const {
    HitWalk walk{pixels};
    for (auto& root : engine_.roots()) walk.visit(*root, std::nullopt);
    return walk.hit;
}

GameObject* InterfaceSystem::targetAt(Vec2 pixels) const {
    return targetOf(hitTest(pixels));
}

ScrollView* InterfaceSystem::scrollViewAt(Vec2 pixels) const {
    return scrollViewOf(hitTest(pixels), pixels);
}

void InterfaceSystem::interfaceEvents() {
    downsThisFrame_.clear();
    primary_.pressedThisFrame = primary_.releasedThisFrame = false;
    for (const PointerEvent& event : input_.take()) {
        trackPrimary(event);
        deliver(event);
    }
}

void InterfaceSystem::trackPrimary(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            if (primary_.held) return;  // a second finger is not the primary pointer
            primary_.held = primary_.pressedThisFrame = true;
            primary_.pointerId = event.pointerId;
            primary_.position = event.position;
            return;
        case PointerPhase::Move:
            if (event.pointerId == primary_.pointerId) primary_.position = event.position;
            return;
        case PointerPhase::Up:
            if (!primary_.held || event.pointerId != primary_.pointerId) return;
            primary_.held = false;
            primary_.releasedThisFrame = true;
            primary_.position = event.position;
            return;
        case PointerPhase::Wheel:
            return;
    }
}

void InterfaceSystem::deliver(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down:
            press(event);
            return;
        case PointerPhase::Wheel:
            if (ScrollView* view = scrollViewAt(event.position)) view->scrollWheel(event.wheel);
            return;
        case PointerPhase::Move:
        case PointerPhase::Up: {
            if (dragScroll(event)) return;
            auto it = pressed_.find(event.pointerId);
            if (it == pressed_.end()) return;
            GameObject* held = it->second.get();
            if (event.phase == PointerPhase::Up) pressed_.erase(it);
            if (!held) return;
            const bool over = targetAt(event.position) == held;
            if (auto* button = held->getComponent<Button>()) {
                if (event.phase == PointerPhase::Up)
                    button->pointerUp(event.pointerId, over);
                else
                    button->pointerMoved(event.pointerId, over);
            }
            return;
        }
    }
}

void InterfaceSystem::press(const PointerEvent& event) {
    const PointerEventData data{event.position, event.pointerId};
    downsThisFrame_.push_back(data);
    GameObject* hit = hitTest(event.position);
    if (ScrollView* view = scrollViewOf(hit, event.position)) {
        view->pointerPressed();
        scrollPresses_[event.pointerId] = {view, event.position};
    } else {
        scrollPresses_.erase(event.pointerId);
    }
    GameObject* target = targetOf(hit);
    pressed_[event.pointerId] = target;
    if (!target) return;
    // Hooks may add components to the object; deliver to those it had at the down.
    std::vector<ComponentHandle> receivers;
    for (auto& c : target->components()) receivers.emplace_back(c.get());
    for (auto& h : receivers) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* button = dynamic_cast<Button*>(c)) button->pointerDown(event.pointerId);
        if (auto* hooks = dynamic_cast<PointerEvents*>(c)) hooks->firePointerDown(data);
    }
}

bool InterfaceSystem::dragScroll(const PointerEvent& event) {
    auto it = scrollPresses_.find(event.pointerId);
    if (it == scrollPresses_.end()) return false;
    ScrollPress& scroll = it->second;
    ScrollView* view = scroll.view.get();
    if (!scroll.dragging && event.phase == PointerPhase::Move && view &&
        view->isDragMotion(scroll.pressedAt, event.position))
        startDrag(event.pointerId, scroll);
    const bool dragging = scroll.dragging;
    if (dragging && view) {
        if (event.phase == PointerPhase::Move)
            view->drag(event.pointerId, event.position);
        else
            view->endDrag(event.pointerId);
    }
    if (event.phase == PointerPhase::Up) scrollPresses_.erase(it);
    return dragging;
}

void InterfaceSystem::startDrag(int pointerId, ScrollPress& scroll) {
    scroll.dragging = true;
    scroll.view->beginDrag(pointerId, scroll.pressedAt);
    // The press was a drag, not a tap: the button it went down on lets go without a click.
    auto it = pressed_.find(pointerId);
    if (it == pressed_.end()) return;
    if (GameObject* held = it->second.get())
        if (auto* button = held->getComponent<Button>()) button->pointerUp(pointerId, false);
    pressed_.erase(it);
}

PointerInput& pointerInput(Engine& engine) {
    return engine.system<InterfaceSystem>()->input();
}

const PrimaryPointer& primaryPointer(Engine& engine) {
    return engine.system<InterfaceSystem>()->primary();
}

}  // namespace eng
