// Keys the game reacts to (Space fires, Escape or a phone's back key goes back). The platform
// queues presses as they come; the frame's input step makes them this frame's presses, so every
// component sees the same answer for the whole frame.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/system.h"
#include "engine/platform/input.h"

namespace eng {

class Engine;

class KeyInput : public System {
public:
    // The platform: a key went down (repeats of a held key are not presses).
    void press(Key key) { queued_[index(key)] = true; }
    // Frame step 1: the queued presses become this frame's, the last frame's are forgotten.
    void readInput() override;
    // Whether the key went down since the previous frame's input step.
    bool pressedThisFrame(Key key) const { return thisFrame_[index(key)]; }

private:
    static constexpr size_t kKeys = 2;
    static size_t index(Key key) { return static_cast<size_t>(key); }
    std::array<bool, kKeys> queued_{}, thisFrame_{};
};

// Whether the key went down this frame; false when the engine has no key input.
bool keyPressedThisFrame(const Engine& engine, Key key);

}  // namespace eng
