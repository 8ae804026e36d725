// A key that does what a button does: while its object is shown, a press of `key` runs its
// bindings (usually a button's Click, so the key and the tap are one action). `ignoreFor` seconds
// of real time after the object shows, presses are ignored, so a key held down for playing does
// not also skip a panel that has just come up.
#pragma once

#include <vector>

#include "engine/core/binding.h"
#include "engine/core/component.h"
#include "engine/platform/input.h"

namespace eng {

class KeyBinding : public Component {
public:
    Key key = Key::Enter;
    float ignoreFor = 0;  // real seconds
    std::vector<Binding> onPress;

    void Update() override;

private:
    int lastFrame_ = -2;
    double shownFor_ = 0;
};

// Ends the program when its action Quit runs (a desktop window closes; the main page's back key),
// where the program may end itself: a page in the browser stays.
class AppQuit : public Component {
public:
    void Quit();
};

}  // namespace eng
