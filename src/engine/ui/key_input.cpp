// This frame's key presses.
#include "engine/ui/key_input.h"

#include "engine/core/engine.h"

namespace eng {

void KeyInput::readInput() {
    thisFrame_ = queued_;
    // Emptying the queue here makes a press count for one frame only; a press queued after this
    // step waits for the next frame's.
    queued_ = {};
    focusThisFrame_ = focusQueued_;
    focusQueued_ = false;
}

bool keyPressedThisFrame(const Engine& engine, Key key) {
    const KeyInput* keys = engine.system<KeyInput>();
    return keys && keys->pressedThisFrame(key);
}

bool focusLostThisFrame(const Engine& engine) {
    const KeyInput* keys = engine.system<KeyInput>();
    return keys && keys->focusLostThisFrame();
}

}  // namespace eng
