#include "hud/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/view_cover.h"
#include "engine/ui/layout_boxes.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "hud/play_field_fit.h"
#include "level/game_manager.h"
#include "level/level_colors.h"
#include "services/settings.h"
#include "services/sound_manager.h"

namespace {
// The level label's colour for each level colour; none leaves the template's.
std::optional<eng::Color> labelColor(int levelColor) {
    switch (levelColor) {
        case 0:
        case 1:
        case 4:
            return palette::kBlack;
        case 3:
            return palette::kYellow;
        case 2:
        case 5:
        case 7:
            return palette::kWhite;
        default:
            return std::nullopt;
    }
}

// Room kept around the outer ring's picture (whose glow already fades out before its edge), as a
// share of the screen's shorter side: the 9:16 screen the table was made for keeps its view.
constexpr float kRingMargin = 0.01f;

// The outer rings' drawn extent in the world: the centre and the half side of the square that
// holds every picture tagged as the outer ring; nothing when none draws.
std::optional<std::pair<eng::Vec2, float>> outerRingExtent(const eng::Engine& e) {
    bool any = false;
    eng::Vec2 low, high;
    for (eng::GameObject* ring : e.findWithTag("SonHalka")) {
        auto* sprite = ring->getComponent<eng::SpriteRenderer>();
        if (!sprite || !sprite->isActiveAndEnabled() || !sprite->sprite()) continue;
        const eng::Affine2 toWorld = ring->localToWorld();
        const eng::Vec2 h = sprite->size() / 2;
        for (const eng::Vec2 corner : {eng::Vec2{-h.x, -h.y}, eng::Vec2{h.x, -h.y},
                                       eng::Vec2{h.x, h.y}, eng::Vec2{-h.x, h.y}}) {
            const eng::Vec2 p = toWorld.apply(corner);
            low = any ? eng::Vec2{std::min(low.x, p.x), std::min(low.y, p.y)} : p;
            high = any ? eng::Vec2{std::max(high.x, p.x), std::max(high.y, p.y)} : p;
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return std::make_pair((low + high) / 2, std::max(high.x - low.x, high.y - low.y) / 2);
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
    if (!LevelText)
        failLoad(std::string("needs the template '") + kLevelLabel + "' in the asset folders");
    _camera = &requireComponent<eng::Camera>(requireObject("Main Camera"));
    _Arkaplan = &requireObject("Backimg");
    // The label first: the camera's fit keeps the ring clear of it.
    putUpLevelLabel();
    fitCamera();
}

void UiManager::Update() {
    if (engine().screenWidth() != fittedWidth_ || engine().screenHeight() != fittedHeight_)
        fitCamera();
}

void UiManager::fitCamera() {
    if (!sceneView_)
        sceneView_ = SceneView{_camera->orthographicSize, _camera->gameObject().localPosition(),
                               _Arkaplan->localScale()};
    // Every fit starts from the scene's values, so turning a phone there and back ends where it
    // began.
    _camera->orthographicSize = sceneView_->viewSize;
    _camera->gameObject().setLocalPosition(sceneView_->cameraPosition);
    _Arkaplan->setLocalScale(sceneView_->backdropScale);
    fitTable();
    keepPlayFieldInView();
    if (auto* backdrop = _Arkaplan->getComponent<eng::SpriteRenderer>())
        eng::growToCover(*backdrop, *_camera);
    fittedWidth_ = engine().screenWidth();
    fittedHeight_ = engine().screenHeight();
}

void UiManager::fitTable() {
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

void UiManager::keepPlayFieldInView() {
    const auto ring = outerRingExtent(engine());
    if (!ring || !(_camera->orthographicSize > 0)) return;
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    PlayFieldOnScreen field;
    field.screen = {w, h};
    field.centre = _camera->worldToScreen({ring->first.x, ring->first.y, 0});
    field.radius = ring->second * h / (2 * _camera->orthographicSize);
    field.boxes = eng::layoutScreenBoxes(engine());
    field.margin = kRingMargin * std::min(w, h);
    const PlayFieldFit fit = fitPlayField(field);
    if (!fit.changed) return;
    // The wider view, moved so that the ring's centre lands where the fit put it.
    _camera->orthographicSize *= fit.zoomOut;
    const float worldPerPixel = 2 * _camera->orthographicSize / h;
    eng::GameObject& cameraObject = _camera->gameObject();
    const eng::Vec3 at = cameraObject.position();
    cameraObject.setPosition({ring->first.x - (fit.centre.x - w / 2) * worldPerPixel,
                              ring->first.y + (fit.centre.y - h / 2) * worldPerPixel, at.z});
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
    if (auto colour = labelColor(_gameManager->LevelRengi))
        requireComponent<eng::Text>(*label).setColor(*colour);
}

void UiManager::requestClick() {
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
}

void UiManager::PauseGame() {
    requestClick();
    _gameManager->PauseUi_->setActive(true);
    GameManager::GamePlaying = false;
    engine().setTimeScale(0);
}

void UiManager::PauseGameEvent(const eng::PointerEventData&) {
    PauseGame();
}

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
    settings::switchAllSound(engine(), false);
}

void UiManager::SoundOn() {
    SesAcik_->setActive(true);
    SesKapali_->setActive(false);
    settings::switchAllSound(engine(), true);
    requestClick();
}
