// Keys the game reacts to (Space fires, Escape or a phone's back key goes back, Enter goes on),
// and the window losing the player's attention (focus lost, minimized, the app sent to the
// background). The platform queues them as they come; the frame's input step makes them this
// frame's, so every component sees the same answer for the whole frame.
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
    // The platform: the window lost the player's attention.
    void loseFocus() { focusQueued_ = true; }
    // Whether it did since the previous frame's input step.
    bool focusLostThisFrame() const { return focusThisFrame_; }
    // Forgets what the platform queued for the coming frame (input that is not the game's while
    // a recording plays).
    void dropQueued() {
        queued_ = {};
        focusQueued_ = false;
    }

private:
    static constexpr size_t kKeys = 3;
    static size_t index(Key key) { return static_cast<size_t>(key); }
    std::array<bool, kKeys> queued_{}, thisFrame_{};
    bool focusQueued_ = false, focusThisFrame_ = false;
};

// Whether the key went down this frame; false when the engine has no key input.
bool keyPressedThisFrame(const Engine& engine, Key key);
// Whether the window lost the player's attention this frame; false without key input.
bool focusLostThisFrame(const Engine& engine);

}  // namespace eng
