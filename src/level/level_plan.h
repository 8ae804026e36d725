// The level's stored winning plan, as the level tool writes it into the scene from the level's
// description: the tap times (real seconds from the level's start, at frames of 1/60 s) that the
// level bot proved. The stars of a win compare the shots used with its length; "Show me" plays it.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace eng {
class Engine;
}

class LevelPlan : public eng::Component {
public:
    std::vector<float> taps;

    // The plan of the level now running (on its "GameManager"), or null.
    static const LevelPlan* of(const eng::Engine& engine);
};
