// The level's controls: fits the camera to tall screens, puts up the level label in the level's
// colour, hooks the pause button on touch-down, and offers the panel buttons' actions (pause,
// resume, restart, main menu, next level, the sound switch). The camera's fit also keeps the
// whole outer ring on screen, clear of the interface, and the backdrop behind the whole view; it
// is made again whenever the screen changes size (a window resized, a phone turned).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/handle.h"

namespace eng {
class Camera;
class Text;
struct Template;
}  // namespace eng
class GameManager;

class UiManager : public eng::Component {
public:
    eng::Ref<GameManager> _gameManager;
    eng::Ref<eng::Camera> _camera;
    eng::ObjectRef _Arkaplan;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    eng::ObjectRef SesAcik_;
    eng::ObjectRef SesKapali_;
    int random = 0;
    eng::Ref<eng::Text> _win;
    std::shared_ptr<eng::Template> LevelText;
    eng::Vec3 LevelTextPosition{0, -26.6f, 0};
    eng::ObjectRef _pause;
    std::string aktifsahne;

    void Start() override;
    void Update() override;

    void PauseGame();
    void PauseGameEvent(const eng::PointerEventData& event);
    void Resume();
    void Restart();
    void MainMenu();
    void GoNextLevel();
    void SoundOff();
    void SoundOn();

private:
    // The camera and backdrop as the scene set them, before any fit.
    struct SceneView {
        float viewSize;
        eng::Vec3 cameraPosition;
        eng::Vec3 backdropScale;
    };
    void requestClick();
    void fitCamera();
    void fitTable();
    void keepPlayFieldInView();
    void putUpLevelLabel();

    std::optional<SceneView> sceneView_;
    int fittedWidth_ = 0, fittedHeight_ = 0;
};
