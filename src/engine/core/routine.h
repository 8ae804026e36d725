// Timed routines: a list of steps run across frames, with waits in game time between them.
// Built as a chain: Routine().then(f).wait(0.1f).then(g). A step may end the routine early.
// The engine runs a routine at once up to its first wait, then resumes it after the frame
// updates of the frame in which the wait has passed; it ends with its component, and when its
// object is hidden.
#pragma once

#include <functional>
#include <vector>

namespace eng {

class Routine {
public:
    struct Step {
        std::function<bool()> action;  // returns false to end the routine
        float wait = 0;                // seconds of game time to wait after the action
    };

    // Runs `action`.
    Routine& then(std::function<void()> action);
    // Ends the routine here when `stop` answers true.
    Routine& endIf(std::function<bool()> stop);
    // Waits `seconds` of game time before the next step.
    Routine& wait(float seconds);

    const std::vector<Step>& steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

}  // namespace eng
