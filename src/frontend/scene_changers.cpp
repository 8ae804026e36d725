/*
 * Moves between front-end scenes at once, on a timer or after a fade. FadeToLevel just sets the
 * animator's trigger; the scene loads when the animation's end calls OnFadeComplete. The button
 * components load the scene named in LevelName directly.
 */
#include "frontend/scene_changers.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/lang.h"
#include "services/sound_manager.h"

namespace {
constexpr float kSplashBeforeFade = 2.5f;
constexpr float kSplashFade = 0.5f;
constexpr const char* kMainPage = "AnaSayfa";
}  // namespace

void LevelChangerMainPage::FadeToLevel() {
    animator->SetTrigger("FadeOut");
}

void LevelChangerMainPage::OnFadeComplete() {
    engine().loadScene(levelToLoad);
}

void LevelChangerMainPage::Start() {
    requireField(animator, "animator");
}

void GoSecondsLater::Start() {
    requireField(_change, "_change");
    requireField(_text, "_text");
    // The waits add up: the fade starts at 2.5 s and the main page loads at 2.5 + 0.5 = 3 s,
    // whether or not the fade's animation has ended.
    startRoutine(eng::Routine()
                     .wait(kSplashBeforeFade)
                     .then([this] { _change->FadeToLevel(); })
                     .wait(kSplashFade)
                     .then([this] { engine().loadScene(kMainPage); }));
    _text->setText(game::Lang::Get()->loadingtext());
}

void RestartLevel::Start() {
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
}

void RestartLevel::Restart() {
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
    engine().loadScene(LevelName);
}

void GoLevelButton::Start() {
    eng::Button& button = requireComponent<eng::Button>();
    btn = &button;
    // Filled in before the click handler is added, since GoLevel passes this name straight to
    // loadScene.
    if (LevelName.empty()) LevelName = kMainPage;
    button.addOnClick([self = eng::Ref<GoLevelButton>(this)] {
        if (self) self->GoLevel();
    });
}

void GoLevelButton::GoLevel() {
    engine().loadScene(LevelName);
}
