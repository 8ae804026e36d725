// The front end's scene changers: the splash that loads the main page, the fader that fades out
// and loads a scene when its animation ends, and buttons that load a named scene.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Animator;
class Text;
class Button;
}  // namespace eng

// A fade-out (its animator's trigger "FadeOut") whose end loads `levelToLoad`.
class LevelChangerMainPage : public eng::Component {
public:
    eng::Ref<eng::Animator> animator;
    void Start() override;
    std::string levelToLoad;
    // Starts the fade-out.
    void FadeToLevel();
    // Called by the end of the fade-out animation.
    void OnFadeComplete();
};

// The splash: shows the loading label, fades at 2.5 s and loads the main page at 3 s.
class GoSecondsLater : public eng::Component {
public:
    eng::Ref<LevelChangerMainPage> _change;
    eng::Ref<eng::Text> _text;
    void Start() override;
};

// A button that requests the click and loads the scene it names.
class RestartLevel : public eng::Component {
public:
    std::string LevelName;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    void Start() override;
    void Restart();
};

// A button that loads the scene it names (the main page when it names none), without a click.
class GoLevelButton : public eng::Component {
public:
    std::string LevelName;
    eng::Ref<eng::Button> btn;
    void Start() override;
    void GoLevel();
};
