// Hit-testing the canvases and delivering pointer events to buttons and pointer hooks.
#include "engine/ui_system.h"

#include <optional>

#include "engine/engine.h"
#include "engine/ui_button.h"
#include "engine/ui_canvas.h"
#include "engine/ui_image.h"
#include "engine/ui_layout.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_text.h"

namespace eng {
namespace {

// Only the component's own switch is tested here; HitWalk has already skipped inactive objects.
// Button::interactable is not looked at, so a button with it off still takes the press.
bool takesPointers(const GameObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const PointerEvents*>(c.get()))
            return true;
    }
    return false;
}

// Wider than takesPointers(): an image or text with raycastTarget set stops the pointer from
// reaching what is drawn below, even if nothing on it reacts.
bool catchesPointers(const GameObject& o) {
    if (takesPointers(o)) return true;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget()) return true;
    }
    return false;
}

// One hit-test: walks the scene in drawing order, so the last object that holds the point is
// the topmost.
struct HitWalk {
    Vec2 pixels;
    GameObject* hit = nullptr;

    // parentFrame is empty until the walk enters a canvas, and objects without a frame cannot be
    // hit. canvasPoint is passed by value, so a canvas's conversion reaches its own subtree only.
    void visit(GameObject& o, const std::optional<RectFrame>& parentFrame, Vec2 canvasPoint) {
        if (!o.activeSelf()) return;
        std::optional<RectFrame> frame;
        // Below a canvas this branch comes first, so a nested Canvas is laid out as an ordinary
        // child.
        if (parentFrame) {
            frame = childFrame(*parentFrame, o);
        } else if (const Canvas* canvas = o.getComponent<Canvas>()) {
            if (!canvas->enabled()) return;  // a switched-off canvas shows nothing
            frame = canvasFrame(*canvas);
            canvasPoint = canvas->fromScreen(pixels);
        }
        // The object is tested before its children, so a child overrides its parent and a later
        // sibling an earlier one. Children are visited even when the point misses this box, as
        // they may reach beyond it.
        if (frame && catchesPointers(o) && frameContains(*frame, canvasPoint)) hit = &o;
        for (size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), frame, canvasPoint);
    }
};

}  // namespace

GameObject* InterfaceSystem::hitTest(Vec2 pixels) const {
    HitWalk walk{pixels};
    for (auto& root : engine_.roots()) walk.visit(*root, std::nullopt, {});
    return walk.hit;
}

// Climbs from the topmost hit to the nearest object that takes pointers: a press on a button's
// label finds the button. A plain image with no such ancestor gives null, and so blocks the button
// behind it.
GameObject* InterfaceSystem::targetAt(Vec2 pixels) const {
    GameObject* hit = hitTest(pixels);
    if (!hit) return nullptr;
    const GameObject* canvasObject = &canvasOf(*hit)->gameObject();
    for (GameObject* o = hit; o; o = o->parent()) {
        if (takesPointers(*o)) return o;
        if (o == canvasObject) break;
    }
    return nullptr;
}

void InterfaceSystem::interfaceEvents() {
    downsThisFrame_.clear();
    for (const PointerEvent& event : input_.take()) deliver(event);
}

void InterfaceSystem::deliver(const PointerEvent& event) {
    const PointerEventData data{event.position, event.pointerId};
    switch (event.phase) {
        case PointerPhase::Down: {
            downsThisFrame_.push_back(data);
            GameObject* target = targetAt(event.position);
            // Stored even when null, which replaces whatever this pointer id held before.
            pressed_[event.pointerId] = target;
            if (!target) return;
            // Hooks may add components to the object; deliver to those it had at the down.
            std::vector<ComponentHandle> receivers;
            for (auto& c : target->components()) receivers.emplace_back(c.get());
            for (auto& h : receivers) {
                Component* c = h.get();
                // An earlier receiver may have destroyed or switched off this one, so each is
                // checked again just before its turn.
                if (!c || !c->isActiveAndEnabled()) continue;
                if (auto* button = dynamic_cast<Button*>(c)) button->pointerDown(event.pointerId);
                if (auto* hooks = dynamic_cast<PointerEvents*>(c)) hooks->firePointerDown(data);
            }
            return;
        }
        case PointerPhase::Move:
        case PointerPhase::Up: {
            auto it = pressed_.find(event.pointerId);
            if (it == pressed_.end()) return;
            GameObject* held = it->second.get();
            // Erased before the null check, so the press ends even if the held object is gone;
            // `held` was copied out first.
            if (event.phase == PointerPhase::Up) pressed_.erase(it);
            if (!held) return;
            // Sliding from the button onto its own label still counts as over, because targetAt()
            // climbs back to the button.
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

PointerInput& pointerInput(Engine& engine) { return engine.system<InterfaceSystem>()->input(); }

}  // namespace eng
