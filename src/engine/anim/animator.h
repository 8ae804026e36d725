// Plays an animation set on its object: starts in the set's default state, advances the state's
// clip by the frame's game time (so it stands still at time scale 0), writes the tracks' values
// every frame (holding the last ones at the end of a clip that neither loops nor moves on), fires
// the clip's events as the time passes them, and moves between states on triggers, at the end
// of a clip, or when asked. Switched off it stops where it is and writes nothing more.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/animation_set.h"
#include "engine/core/component.h"

namespace eng {

class Animator : public Component {
public:
    // Plays this set from its default state, showing that state's first values at once (so an
    // object given an animation at run time never shows a frame of its old look); null stops.
    void setAnimations(std::shared_ptr<AnimationSet> set);
    // The set it plays; null when none.
    const std::shared_ptr<AnimationSet>& animations() const { return set_; }

    // Moves to the trigger's state at the next update; false when the set has no such trigger.
    bool SetTrigger(const std::string& trigger);
    // Moves to the state now, from the start of its clip; false when the set has no such state.
    bool Play(const std::string& state);

    // The current state's name; empty when there is no set.
    const std::string& currentState() const;
    // Seconds into the current state's clip.
    float stateTime() const { return time_; }

    void Update() override;

private:
    void enter(const AnimationState& state);
    void advance(float dt);
    void applyValues() const;
    void fireEvents();
    // Whether an event has switched this animator off or moved it to another state.
    bool interrupted(unsigned entry) const { return entries_ != entry || !isActiveAndEnabled(); }

    std::shared_ptr<AnimationSet> set_;
    const AnimationState* state_ = nullptr;
    float time_ = 0;
    size_t nextEvent_ = 0;        // the first event of the clip not yet fired in this pass
    std::string pendingTrigger_;  // set by SetTrigger, taken at the next update
    unsigned entries_ = 0;        // counts state changes
};

}  // namespace eng
