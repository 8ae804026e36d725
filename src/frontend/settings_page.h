// The settings page: a switch per on/off preference (music, sound effects, vibration, reduced
// motion, the aim line), the language choice (the device's, English, Türkçe), and the note shown
// under the vibration switch on a device that cannot vibrate. Every change is a preference, so
// it is kept over a restart (the preference file) and a reload (the browser's storage).
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Image;
}

// One on/off preference. It shows its child "On" or "Off" as the stored value reads, and a tap
// flips it. `OnWhen` is the stored value that means on: 0 for the switches whose key says what
// is off ("Eff", "Music", "HapticsOff", "AimLineOff"), 1 for "ReducedMotion".
class SettingSwitch : public eng::Component {
public:
    std::string Key;
    int OnWhen = 0;
    eng::ObjectRef _On, _Off;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    void Start() override;
    // Flips the setting (bound to the switch's button).
    void Toggle();
    bool isOn() const;

private:
    void show();
};

// One of the language buttons: `Value` is what it stores under "Language" (0 the device's,
// 1 English, 2 Turkish); its plate (the Image on its object) takes `selectedColor` while that is
// the choice, `idleColor` otherwise.
class LanguageChoice : public eng::Component {
public:
    int Value = 0;
    eng::Color selectedColor{0.17f, 0.70f, 0.64f, 1};
    eng::Color idleColor{1, 1, 1, 0.14f};
    eng::Ref<eng::Image> _plate;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    void Start() override;
    void Update() override;
    // Makes this the choice (bound to the button); every text on the page follows at once.
    void Choose();
    bool selected() const;
};

// Shows its object only on a device that cannot vibrate.
class VibrationNote : public eng::Component {
public:
    void Start() override;
};
