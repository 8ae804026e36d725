// Timed routines and delayed calls of a component's own action by name; waits count game time.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace eng {

// The first steps run at once, inside the caller's own step, up to the first wait. A routine that
// finishes there stays listed as done until runRoutinesAndCalls erases it.
void Engine::startRoutine(Component& owner, Routine routine) {
    if (!owner.object_->activeInHierarchy()) return;  // a hidden object cannot run routines
    routines_.push_back({&owner, owner.object_, std::move(routine)});
    advanceRoutine(routines_.back());
}

void Engine::advanceRoutine(RunningRoutine& r) {
    while (!r.done) {
        if (!r.owner || !r.object || !r.object->activeInHierarchy() ||
            r.next >= r.routine.steps().size()) {
            r.done = true;
            break;
        }
        // `next` moves on before the action runs, so resuming after a wait continues with the
        // following step. An action returning false ends the routine; a step without a wait leads
        // straight into the next one.
        const Routine::Step& step = r.routine.steps()[r.next++];
        StepScope scope(*this, *r.owner.get());
        if (!step.action()) {
            r.done = true;
            break;
        }
        if (step.wait > 0) {
            r.resumeAt = time_ + step.wait;
            // Keeps even a wait shorter than kTimeEpsilon from resuming in the frame it began.
            r.yieldedFrame = frameCount_;
            return;
        }
    }
}

void Engine::invoke(Component& owner, const std::string& action, float delay) {
    delayedCalls_.push_back({&owner, action, time_ + std::max(0.0f, delay)});
}

void Engine::runRoutinesAndCalls() {
    // The size is read again each round because steps may start routines; erasing waits until
    // after the loop so indices stay valid.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RunningRoutine& r = routines_[i];
        if (r.done || r.yieldedFrame == frameCount_) continue;
        if (time_ + kTimeEpsilon >= r.resumeAt) advanceRoutine(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const RunningRoutine& r) { return r.done; }),
                    routines_.end());

    // Due calls are taken out first, so an action that invokes itself with no delay runs again
    // next frame rather than endlessly in this one. They run in the order requested, not by due
    // time.
    std::vector<DelayedCall> due;
    for (auto it = delayedCalls_.begin(); it != delayedCalls_.end();) {
        if (time_ + kTimeEpsilon >= it->due) {
            due.push_back(std::move(*it));
            it = delayedCalls_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& call : due) {
        Component* c = call.owner.get();
        // Only a freed owner cancels its call; a hidden or disabled one still gets it. An unknown
        // action name is passed over silently.
        if (!c) continue;
        if (const ActionInfo* a = c->type().action(call.action)) {
            StepScope scope(*this, *c);
            a->call(*c, nullptr);
        }
    }
}

}  // namespace eng
