// The animator's clock and the writing of track values onto objects and their colours.
#include "engine/anim/animator.h"

#include "engine/core/engine.h"
#include "engine/core/tintable.h"
#include "engine/core/type_registry.h"

namespace eng {
namespace {

// `base` with its first `width` components replaced by `v`.
Vec3 overwrite(Vec3 base, const AnimationValue& v, int width) {
    // The object's current vector comes in as `base`, so with a width of 2 a z of 5 is still 5
    // afterwards.
    base.x = v[0];
    base.y = v[1];
    if (width > 2) base.z = v[2];
    return base;
}

void applyTrack(GameObject& object, const AnimationTrack& track, const AnimationValue& v) {
    switch (track.property) {
        case AnimatedProperty::Position:
            object.setLocalPosition(overwrite(object.localPosition(), v, track.width));
            return;
        case AnimatedProperty::Rotation:
            object.setLocalRotation(v[0]);
            return;
        case AnimatedProperty::Scale:
            object.setLocalScale(overwrite(object.localScale(), v, track.width));
            return;
        case AnimatedProperty::Active:
            // The flag travels as a float, 1 or 0, and the halfway mark tells them apart.
            object.setActive(v[0] >= 0.5f);
            return;
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            // Colour is read and written per component, so an alpha track leaves differently
            // coloured parts of one object their own red, green and blue.
            for (auto& c : object.components()) {
                auto* tinted = dynamic_cast<Tintable*>(c.get());
                if (!tinted) continue;
                Color color = tinted->color();
                if (track.property == AnimatedProperty::Alpha) {
                    color.a = v[0];
                } else {
                    color = {v[0], v[1], v[2], track.width > 3 ? v[3] : color.a};
                }
                tinted->setColor(color);
            }
            return;
    }
}

}  // namespace

// Replacing `set_` may free the old set, which `state_` points into, so `state_` is cleared before
// anything reads it. `entries_` rises even for a null set, which tells an event loop under way
// that its clip is over.
void Animator::setAnimations(std::shared_ptr<AnimationSet> set) {
    set_ = std::move(set);
    pendingTrigger_.clear();
    state_ = nullptr;
    time_ = 0;
    ++entries_;
    const AnimationState* first = set_ ? set_->state(set_->defaultState) : nullptr;
    if (!first) return;
    enter(*first);
    // Only values are written here; events at time 0 wait for the next advance.
    if (isActiveAndEnabled()) applyValues();
}

bool Animator::SetTrigger(const std::string& trigger) {
    if (!set_) return false;
    auto it = set_->triggers.find(trigger);
    if (it == set_->triggers.end()) return false;
    // Stores the state's name, not the trigger's. A second trigger before the next update replaces
    // the first.
    pendingTrigger_ = it->second;
    return true;
}

// Asking for the current state restarts it. Called from an event, the raised `entries_` makes
// fireEvents and advance stop working on the old clip.
bool Animator::Play(const std::string& state) {
    const AnimationState* target = set_ ? set_->state(state) : nullptr;
    if (!target) return false;
    pendingTrigger_.clear();  // the latest request wins
    enter(*target);
    if (isActiveAndEnabled()) applyValues();
    return true;
}

const std::string& Animator::currentState() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return state_ ? state_->name : none;
}

void Animator::Update() {
    const float dt = engine().deltaTime();
    // A trigger set while time stands still stays pending until time moves again.
    if (!set_ || dt <= 0) return;
    // Keeps the set alive should an event hand this animator another one.
    const std::shared_ptr<AnimationSet> keep = set_;
    // Taken before the clock moves, so the new state receives the whole of `dt`.
    if (!pendingTrigger_.empty()) {
        const AnimationState* target = set_->state(pendingTrigger_);
        pendingTrigger_.clear();
        if (target) enter(*target);
    }
    advance(dt);
}

// Keeps a pointer into the set's map, valid only while that set is alive.
void Animator::enter(const AnimationState& state) {
    state_ = &state;
    time_ = 0;
    nextEvent_ = 0;
    ++entries_;
}

// Time left over at a clip's end carries into the next one. At 0.30 s of a 0.35 s clip, a `dt` of
// 0.10 stops at 0.35, and the following state starts with the remaining 0.05.
void Animator::advance(float dt) {
    float remaining = dt;
    // Each pass covers the rest of one clip at most; clips have a positive length, so this ends.
    while (state_) {
        const AnimationState& state = *state_;
        const unsigned entry = entries_;
        const float end = time_ + remaining;
        const bool reachesEnd = end >= state.length;
        // Stopping exactly at the length lets the last keys be sampled and events placed at the
        // very end fire.
        time_ = reachesEnd ? state.length : end;
        remaining = reachesEnd ? end - state.length : 0;
        // The clip's values at this time are written before its events, and a clip that moves
        // on leaves its final values behind.
        applyValues();
        fireEvents();
        // An interruption drops the rest of `dt`, so a state entered by an event stays at its
        // start until the next update.
        if (interrupted(entry) || !reachesEnd) return;
        // Looping is not a state change, so `entries_` stays. Landing exactly on the end leaves 0
        // remaining, and the next pass still writes the values and fires the events of time 0.
        if (state.loop) {
            time_ = 0;
            nextEvent_ = 0;
        } else if (const AnimationState* next =
                       state.next.empty() ? nullptr : set_->state(state.next)) {
            enter(*next);
        } else {
            // `nextEvent_` is kept, so later updates rewrite the final values without firing the
            // events again.
            return;  // holds at the end
        }
    }
}

// Needs a current state. Paths are looked up on every call, and a track whose descendant is not
// found is skipped.
void Animator::applyValues() const {
    for (const AnimationTrack& track : state_->tracks) {
        GameObject* target =
            track.path.empty() ? &gameObject() : gameObject().findDescendant(track.path);
        if (target) applyTrack(*target, track, track.sample(time_));
    }
}

void Animator::fireEvents() {
    const unsigned entry = entries_;
    const std::vector<AnimationEvent>& events = state_->events;
    while (nextEvent_ < events.size() && events[nextEvent_].t <= time_) {
        // The index moves on before the call, because the call may enter another state and reset
        // it to 0; a later increment would skip that state's first event.
        const AnimationEvent& event = events[nextEvent_++];
        for (auto& c : gameObject().components()) {
            if (&c->type() != event.type) continue;
            event.action->call(*c, nullptr);
            break;
        }
        // After a state change `nextEvent_` belongs to another clip and must not index this list.
        if (interrupted(entry)) return;
    }
}

}  // namespace eng
