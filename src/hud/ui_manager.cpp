#include "hud/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/camera.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/level_colors.h"
#include "services/sound_manager.h"

namespace {
// The level label's colour for each level colour; none leaves the template's.
std::optional<eng::Color> labelColor(int levelColor) {
    switch (levelColor) {
        case 0:
        case 1:
        case 4: return palette::kBlack;
        case 3: return palette::kYellow;
        case 2:
        case 5:
        case 7: return palette::kWhite;
        default: return std::nullopt;
    }
}

// Where the player goes after the last level: the list of levels, or the main page.
constexpr const char* kAfterLastLevel = "LevelSelect";
constexpr const char* kMainPage = "AnaSayfa";
}  // namespace

void UiManager::Start() {
    _gameManager = engine().find("GameManager")->getComponent<GameManager>();
    _pause = engine().find("Pause");
    eng::PointerEvents::of(*_pause).addPointerDown(
        [self = eng::Ref<UiManager>(this)](const eng::PointerEventData& e) {
            if (self) self->PauseGameEvent(e);
        });
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
    LevelText = engine().resources().load<eng::Template>("Extra/Level");
    _camera = engine().find("Main Camera")->getComponent<eng::Camera>();
    _Arkaplan = engine().find("Backimg");
    fitCamera();
    putUpLevelLabel();
}

void UiManager::fitCamera() {
    const float a = _camera->aspect();
    auto fit = [this](float viewSize) {
        _camera->orthographicSize = viewSize;
        _Arkaplan->setLocalScale({5, 5, 5});
    };
    // Each test on its own: a 0.4 screen passes the second test too and ends at 19.6.
    if (a == 0.6f) fit(15.6f);
    if (a <= 0.59f) fit(17.6f);
    if (a == 0.4f) fit(19.6f);
}

void UiManager::putUpLevelLabel() {
    const eng::Vec3 at = LevelText->root.contains("position")
                             ? eng::Vec3{LevelText->root["position"][0].get<float>(),
                                         LevelText->root["position"][1].get<float>(),
                                         LevelText->root["position"].size() > 2
                                             ? LevelText->root["position"][2].get<float>()
                                             : 0.0f}
                             : eng::Vec3{};
    eng::GameObject* label = engine().instantiate(*LevelText, at, 0, &gameObject());
    label->setLocalPosition(at);
    label->setName("LevelText");
    if (auto colour = labelColor(_gameManager->LevelRengi))
        label->getComponent<eng::Text>()->setColor(*colour);
}

void UiManager::requestClick() { SoundManager::instance->RandomizeSfx({ClickSound_}); }

void UiManager::PauseGame() {
    requestClick();
    _gameManager->PauseUi_->setActive(true);
    GameManager::GamePlaying = false;
    engine().setTimeScale(0);
}

void UiManager::PauseGameEvent(const eng::PointerEventData&) { PauseGame(); }

void UiManager::Resume() {
    requestClick();
    GameManager::GamePlaying = true;
    _gameManager->PauseUi_->setActive(false);
    engine().setTimeScale(1);
}

void UiManager::Restart() {
    requestClick();
    engine().loadScene(engine().sceneName());
}

void UiManager::MainMenu() {
    engine().setTimeScale(1);
    requestClick();
    engine().loadScene(kMainPage);
}

void UiManager::GoNextLevel() {
    requestClick();
    const std::string next = "Level" + std::to_string(_gameManager->NextLevelNumber);
    // After the last level, or before a level the game does not have (a level pack that stops
    // short), there is no next one: the player goes back to the list of levels.
    if (engine().hasScene(next)) {
        engine().loadScene(next);
    } else {
        engine().loadScene(engine().hasScene(kAfterLastLevel) ? kAfterLastLevel : kMainPage);
    }
}

void UiManager::SoundOff() {
    SesAcik_->setActive(false);
    SesKapali_->setActive(true);
    engine().prefs().setInt("Eff", 1);
}

void UiManager::SoundOn() {
    SesAcik_->setActive(true);
    SesKapali_->setActive(false);
    engine().prefs().setInt("Eff", 0);
    requestClick();
}
