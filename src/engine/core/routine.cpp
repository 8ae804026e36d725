/*
 * Builds a routine by appending to steps_: an action is wrapped to answer true so the routine goes
 * on, and a wait adds to the last step's.
 */
#include "engine/core/routine.h"

namespace eng {

Routine& Routine::then(std::function<void()> action) {
    steps_.push_back({[action = std::move(action)] {
                          action();
                          return true;
                      },
                      0});
    return *this;
}

Routine& Routine::endIf(std::function<bool()> stop) {
    steps_.push_back({[stop = std::move(stop)] { return !stop(); }, 0});
    return *this;
}

Routine& Routine::wait(float seconds) {
    // A leading wait needs a step to hang on.
    if (steps_.empty()) steps_.push_back({[] { return true; }, 0});
    steps_.back().wait += seconds;
    return *this;
}

}  // namespace eng
