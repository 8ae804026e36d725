// The scroll view's motion: following the finger, stretching past the ends, gliding, springing
// back, wheel steps and the normalized position.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace eng {
namespace {

// How much of the finger's motion past an end shows at first; the rest is the resistance.
constexpr float kStretchGive = 0.55f;
// How fast the measured finger speed catches up with the latest frame's (per second).
constexpr float kSpeedSmoothing = 10;
// Below this speed (canvas units per second) a glide or a spring has come to rest.
constexpr float kRestSpeed = 1;
// A spring at rest this close to its end lands on it, so the list stops exactly there.
constexpr float kRestDistance = 0.05f;

float signOf(float v) {
    return v < 0 ? -1.0f : 1.0f;
}

// The stretch shown for a drag `over` units past an end of a view `view` units tall: it gives
// kStretchGive of the finger's motion at first and never reaches the view's height.
float stretch(float over, float view) {
    if (!(view > 0)) return 0;
    return (1 - 1 / (std::fabs(over) * kStretchGive / view + 1)) * view * signOf(over);
}

// The drag past an end that shows `shown` units of stretch (the inverse of stretch()).
float unstretch(float shown, float view) {
    if (!(view > 0)) return 0;
    const float share = std::min(std::fabs(shown) / view, 0.999f);
    return view / kStretchGive * (1 / (1 - share) - 1) * signOf(shown);
}

// How far the offset lies past the end it is beyond: below 0 past the top, above 0 past the
// bottom, 0 in between.
float pastEnd(float offset, float maxOffset) {
    if (offset < 0) return offset;
    if (offset > maxOffset) return offset - maxOffset;
    return 0;
}

// A critically damped spring from `current` towards `target` that settles in about `smoothTime`
// seconds; `velocity` carries over between calls. It never overshoots: it stops on the target.
float springTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = 2 / smoothTime;
    const float decay = std::exp(-omega * dt);
    const float from = current - target;
    const float pull = (velocity + omega * from) * dt;
    velocity = (velocity - omega * pull) * decay;
    const float next = target + (from + pull) * decay;
    if ((target > current) == (next > target) || next == target) {
        velocity = 0;
        return target;
    }
    return next;
}

}  // namespace

GameObject* ScrollView::viewportObject() const {
    if (GameObject* v = viewport.get()) return v;
    return &gameObject();
}

std::optional<ScrollView::Placement> ScrollView::placement() const {
    GameObject* box = content.get();
    if (!box || !box->parent() || !canvasOf(*box)) return std::nullopt;
    const Rect moving = canvasRect(*box);
    const Rect view = canvasRect(*viewportObject());
    return Placement{moving.max().y - view.max().y, std::max(moving.height - view.height, 0.0f),
                     view.height};
}

float ScrollView::scrollOffset() const {
    const auto p = placement();
    return p ? p->offset : 0;
}

float ScrollView::maxScrollOffset() const {
    const auto p = placement();
    return p ? p->maxOffset : 0;
}

void ScrollView::setScrollOffset(float offset) {
    const auto p = placement();
    if (!p) return;
    GameObject& box = *content.get();
    // The content's position is in its parent's frame, which may be scaled on the canvas.
    const float unitsPerStep = rectFrame(*box.parent()).toCanvas.d;
    if (std::fabs(unitsPerStep) < 1e-6f) return;
    RectTransform rect = rectOf(box);
    rect.position.y += (offset - p->offset) / unitsPerStep;
    box.rect = rect;
}

float ScrollView::canvasY(Vec2 pixels) const {
    const Canvas* canvas = canvasOf(gameObject());
    return canvas ? canvas->fromScreen(pixels).y : 0;
}

float ScrollView::verticalNormalizedPosition() const {
    const auto p = placement();
    if (!p || p->maxOffset <= 0) return 1;
    return 1 - p->offset / p->maxOffset;
}

void ScrollView::setVerticalNormalizedPosition(float position) {
    const auto p = placement();
    if (!p || std::isnan(position)) return;
    setScrollOffset((1 - std::clamp(position, 0.0f, 1.0f)) * p->maxOffset);
    velocity_ = 0;
    dragPointer_.reset();
    previousOffset_ = scrollOffset();
}

bool ScrollView::canScroll() const {
    return vertical && isActiveAndEnabled() && placement().has_value();
}

bool ScrollView::viewportContains(Vec2 pixels) const {
    const Canvas* canvas = canvasOf(gameObject());
    return canvas && frameContains(rectFrame(*viewportObject()), canvas->fromScreen(pixels));
}

bool ScrollView::isDragMotion(Vec2 from, Vec2 to) const {
    const Canvas* canvas = canvasOf(gameObject());
    if (!canvas) return false;
    return (to - from).length() > kDragThreshold * canvas->scaleFactor();
}

void ScrollView::pointerPressed() {
    if (!dragPointer_) velocity_ = 0;
}

bool ScrollView::beginDrag(int pointerId, Vec2 pressedAt) {
    if (dragPointer_ || !canScroll()) return false;
    const Placement p = *placement();
    // A list caught while stretched keeps its stretch under the finger.
    const float past = pastEnd(p.offset, p.maxOffset);
    dragStartOffset_ = p.offset - past + unstretch(past, p.viewHeight);
    dragStartPointer_ = canvasY(pressedAt);
    dragPointer_ = pointerId;
    velocity_ = 0;
    previousOffset_ = p.offset;
    return true;
}

void ScrollView::drag(int pointerId, Vec2 pixels) {
    if (dragPointer_ != pointerId) return;
    const auto p = placement();
    if (!p) return;
    const float wanted = dragStartOffset_ + (canvasY(pixels) - dragStartPointer_);
    const float inRange = std::clamp(wanted, 0.0f, p->maxOffset);
    setScrollOffset(inRange + stretch(wanted - inRange, p->viewHeight));
}

void ScrollView::endDrag(int pointerId) {
    if (dragPointer_ == pointerId) dragPointer_.reset();
}

void ScrollView::scrollWheel(float notches) {
    if (dragPointer_ || !canScroll()) return;
    const Placement p = *placement();
    velocity_ = 0;
    setScrollOffset(std::clamp(p.offset - notches * kWheelStep, 0.0f, p.maxOffset));
}

void ScrollView::Awake() {
    if (initialPosition_) setVerticalNormalizedPosition(*initialPosition_);
    previousOffset_ = scrollOffset();
}

void ScrollView::Update() {
    const float dt = engine().unscaledDeltaTime();
    const auto p = placement();
    if (!p || !(dt > 0)) return;
    if (dragPointer_) {
        // Smoothed, so one uneven frame does not decide the glide.
        const float measured = (p->offset - previousOffset_) / dt;
        velocity_ += (measured - velocity_) * std::min(dt * kSpeedSmoothing, 1.0f);
    } else if (const float past = pastEnd(p->offset, p->maxOffset); past != 0) {
        const float end = p->offset - past;
        float next = springTowards(p->offset, end, velocity_, kElasticity, dt);
        if (std::fabs(velocity_) < kRestSpeed) {
            velocity_ = 0;
            if (std::fabs(next - end) < kRestDistance) next = end;
        }
        setScrollOffset(next);
    } else if (velocity_ != 0) {
        velocity_ *= std::pow(kDecelerationRate, dt);
        if (std::fabs(velocity_) < kRestSpeed) velocity_ = 0;
        setScrollOffset(p->offset + velocity_ * dt);
    }
    previousOffset_ = scrollOffset();
}

void ScrollView::OnDisable() {
    dragPointer_.reset();
    velocity_ = 0;
}

}  // namespace eng
