#include "engine/ui/detail/key_binding.h"

#include "engine/core/engine.h"
#include "engine/platform/services.h"
#include "engine/ui/key_input.h"

namespace eng {

void KeyBinding::Update() {
    const int frame = engine().frameCount();
    // A frame without an update in between: the object was hidden and shows again.
    shownFor_ = frame == lastFrame_ + 1 ? shownFor_ + engine().unscaledDeltaTime() : 0;
    lastFrame_ = frame;
    if (keyPressedThisFrame(engine(), key) && shownFor_ >= ignoreFor) invokeAll(onPress);
}

void AppQuit::Quit() {
    if (platform::programCanQuit())
        engine().requestQuit();
    else
        platform::leaveProgram();
}

}  // namespace eng
