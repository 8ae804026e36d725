/*
 * Drains the window once: pointer events go straight into the interface's input, the rest is
 * gathered in a request struct and applied afterwards. The engine must hold an InterfaceSystem; a
 * KeyInput is optional.
 */
#include "engine/runtime/window_input.h"

#include "engine/core/engine.h"
#include "engine/platform/window.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/key_input.h"

namespace eng {

bool pollWindow(Window& window, Engine& engine) {
    WindowRequests requests;
    window.pollEvents(pointerInput(engine), requests);
    if (KeyInput* keys = engine.system<KeyInput>()) {
        for (Key key : requests.keys) keys->press(key);
        if (requests.focusLost || requests.hidden) keys->loseFocus();
    }
    if (requests.resized) {
        int w = 0, h = 0;
        window.drawableSize(w, h);
        engine.setScreenSize(w, h);
    }
    return !requests.quit && !engine.quitRequested();
}

}  // namespace eng
