// Keys on the desktop: Space fires as a tap on the play area does, Escape pauses the level or
// resumes it.
#pragma once

#include "engine/core/component.h"

class KeyboardShortcuts : public eng::Component {
public:
    void Update() override;
};
