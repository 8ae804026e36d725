// The main page and the small components the front end shares: the sound switch, the rate panel
// (once per run of the app) and its words, the privacy link, the remover of an unused services
// object.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Camera;
class Text;
}  // namespace eng
class LevelChangerMainPage;

class AnaSayfaUi : public eng::Component {
public:
    eng::ObjectRef SesAcik_;
    eng::ObjectRef SesKapali_;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    eng::Ref<LevelChangerMainPage> _changer;
    void Start() override;
    void SoundOff();
    void SoundOn();
    // Fades out to the level select page.
    void GoSelection();
};

// Asks the player to rate the game; answered once, it stays away until the app starts again.
class RateController : public eng::Component {
public:
    static bool yes;
    void Start() override;
    // Opens the store page and closes the panel a second later.
    void RateUs();
    void Cancal();
    // Closes the panel for this run; RateUs calls it a second later, by name.
    void Kapat();
};

// Writes the rate panel's question and its button's label in the device's language.
class RatePanelTexts : public eng::Component {
public:
    eng::Ref<eng::Text> Question_;
    eng::Ref<eng::Text> Rate_;
    void Start() override;
};

// Opens the privacy policy page.
class privacybutton : public eng::Component {
public:
    void Click();
};

// Removes the object "Firebase Services" when it starts, if there is one.
class Firebasesil : public eng::Component {
public:
    eng::ObjectRef _fb;
    void Start() override;
};

// Kept for scenes that carry it; it does nothing.
class MobileResulations : public eng::Component {
public:
    eng::Ref<eng::Camera> _cam;
};

// The app's package identifier and privacy page address: build settings, never outside input.
const char* appPackageIdentifier();
const char* privacyPageAddress();
