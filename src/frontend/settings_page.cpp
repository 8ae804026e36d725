/*
 * Turns taps into stored integer preferences and draws what is shown from those values, not from a
 * copy. A switch redraws after its own tap; a language button rechecks the stored choice every
 * frame. Both write the preference before calling the settings code that follows.
 */
#include "frontend/settings_page.h"

#include "engine/core/engine.h"
#include "engine/platform/services.h"
#include "engine/ui/image.h"
#include "services/settings.h"
#include "services/sound_manager.h"

namespace {
std::shared_ptr<eng::AudioClip> clickSound(eng::Engine& e) {
    return e.resources().load<eng::AudioClip>("Music/Click");
}
}  // namespace

void SettingSwitch::Start() {
    requireField(_On, "_On");
    requireField(_Off, "_Off");
    if (Key.empty()) failLoad("needs its field 'Key' set to a preference key");
    ClickSound_ = clickSound(engine());
    show();
}

bool SettingSwitch::isOn() const {
    return engine().prefs().getInt(Key) == OnWhen;
}

void SettingSwitch::Toggle() {
    // With OnWhen 0, a stored 0 becomes 1 (off) and any other value becomes 0 (on).
    engine().prefs().setInt(Key, isOn() ? 1 - OnWhen : OnWhen);
    show();
    // Switched off, what plays stops; the click is heard only while effects are on.
    settings::stopSwitchedOff(engine());
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
}

void SettingSwitch::show() {
    const bool on = isOn();
    _On->setActive(on);
    _Off->setActive(!on);
}

void LanguageChoice::Start() {
    _plate = &requireComponent<eng::Image>();
    ClickSound_ = clickSound(engine());
    Update();
}

bool LanguageChoice::selected() const {
    return engine().prefs().getInt(settings::kLanguage) == Value;
}

// Polling lets the button chosen before lose its colour without being told.
void LanguageChoice::Update() {
    _plate->setColor(selected() ? selectedColor : idleColor);
}

void LanguageChoice::Choose() {
    engine().prefs().setInt(settings::kLanguage, Value);
    settings::applyLanguage(engine());
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
}

void VibrationNote::Start() {
    gameObject().setActive(!eng::platform::canVibrate());
}
