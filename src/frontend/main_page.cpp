/*
 * Runs the main page's buttons and the small panels beside it. The sound handlers swap two objects
 * and switch the sound setting to match; GoSelection leaves the scene change to the fader it
 * triggers. RateController's handlers share the static flag `yes`, which its Start reads to decide
 * whether the panel shows.
 */
#include "frontend/main_page.h"

#include "engine/core/engine.h"
#include "engine/platform/services.h"
#include "engine/ui/text.h"
#include "frontend/scene_changers.h"
#include "services/lang.h"
#include "services/settings.h"
#include "services/sound_manager.h"

// Static, so the answer survives scene changes but is not stored between runs.
bool RateController::yes = false;

const char* appPackageIdentifier() {
    return GAME_PACKAGE_ID;
}
const char* privacyPageAddress() {
    return GAME_PRIVACY_URL;
}

void AnaSayfaUi::Start() {
    requireField(SesAcik_, "_SesAcik");
    requireField(SesKapali_, "_SesKapali");
    requireField(_changer, "_changer");
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
}

void AnaSayfaUi::SoundOff() {
    SesAcik_->setActive(false);
    SesKapali_->setActive(true);
    settings::switchAllSound(engine(), false);
}

void AnaSayfaUi::SoundOn() {
    SesAcik_->setActive(true);
    SesKapali_->setActive(false);
    // Switched on before the click is requested, so that the click falls under the new setting.
    settings::switchAllSound(engine(), true);
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
}

void AnaSayfaUi::GoSelection() {
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
    _changer->FadeToLevel();
}

void RateController::Start() {
    gameObject().setActive(!yes);
}

void RateController::RateUs() {
    eng::platform::openAddress(std::string("market://details?id=") + appPackageIdentifier());
    invoke("Kapat", 1.0f);
    // Set at once rather than left to Kapat, so a panel started during the one-second wait already
    // hides itself.
    yes = true;
}

void RateController::Cancal() {
    yes = true;
    engine().destroy(&gameObject());
}

void RateController::Kapat() {
    yes = true;
    gameObject().setActive(false);
}

void RatePanelTexts::Start() {
    const auto lang = game::Lang::Get();
    requireField(Question_, "_Question").setText(lang->RateQuestion());
    requireField(Rate_, "_Rate").setText(lang->RateButton());
}

void privacybutton::Click() {
    eng::platform::openAddress(privacyPageAddress());
}

void Firebasesil::Start() {
    _fb = engine().find("Firebase Services");
    if (_fb) engine().destroy(_fb.get());
}
