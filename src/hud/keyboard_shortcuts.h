// Keys on the desktop: Space fires as a tap on the play area does, Escape pauses the level or
// resumes it. A level being played also pauses when the window loses the player's attention
// (another window takes the focus, it is minimized, a phone sends the app to the background).
#pragma once

#include "engine/core/component.h"

class KeyboardShortcuts : public eng::Component {
public:
    void Update() override;
};
