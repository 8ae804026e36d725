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
constexpr const char* kLevelLabel = "Extra/Level";
}  // namespace

void UiManager::Start() {
    _gameManager = &requireComponent<GameManager>(requireObject("GameManager"));
    eng::GameObject& pause = requireObject("Pause");
    _pause = &pause;
    eng::PointerEvents::of(pause).addPointerDown(
        [self = eng::Ref<UiManager>(this)](const eng::PointerEventData& e) {
            if (self) self->PauseGameEvent(e);
        });
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
    LevelText = engine().resources().load<eng::Template>(kLevelLabel);
    if (!LevelText) failLoad(std::string("needs the template '") + kLevelLabel + "' in the asset folders");
    _camera = &requireComponent<eng::Camera>(requireObject("Main Camera"));
    _Arkaplan = &requireObject("Backimg");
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
    // Copied where the template's own root stands, as a child of this object; a malformed
    // position stops the copy itself with the template's file named.
    eng::Vec3 at{};
    const eng::Json& position = LevelText->root.value("position", eng::Json());
    if (position.is_array() && (position.size() == 2 || position.size() == 3)) {
        float* axes[] = {&at.x, &at.y, &at.z};
        for (size_t i = 0; i < position.size(); ++i)
            if (position[i].is_number()) *axes[i] = position[i].get<float>();
    }
    eng::GameObject* label = engine().instantiate(*LevelText, at, 0, &gameObject());
    label->setLocalPosition(at);
    label->setName("LevelText");
    if (auto colour = labelColor(_gameManager->LevelRengi)) requireComponent<eng::Text>(*label).setColor(*colour);
}

void UiManager::requestClick() { SoundManager::of(*this).RandomizeSfx({ClickSound_}); }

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
    // After the last level there is no next one: the player goes back to the list of levels.
    if (engine().buildList().indexOf(next) >= 0) {
        engine().loadScene(next);
    } else {
        engine().loadScene(engine().buildList().indexOf(kAfterLastLevel) >= 0 ? kAfterLastLevel : kMainPage);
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
