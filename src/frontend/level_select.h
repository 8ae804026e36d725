// The level select page: level buttons that lock or unlock themselves from the stored progress
// and load their level, the list scrolled to the level won last, the "N/130" label, the title,
// and the smaller level sets on tall screens.
#pragma once

#include <memory>

#include "engine/audio/clip.h"
#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace eng {
class Button;
class Text;
class ScrollView;
class SpriteRenderer;
struct Template;
}  // namespace eng

class LevelButtonsManager : public eng::Component {
public:
    int NextobjectNumber = 0;
    bool sonObject = false;
    eng::Ref<eng::SpriteRenderer> _renderer;
    eng::ObjectRef gameObject1;
    eng::ObjectRef gameObject2;
    bool SonObject = false;
    eng::Vec3 ensonpozisyon, pointparticle, kalkanpoint, mousePos, startPos, endPos;
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Text> _levelText;
    std::shared_ptr<eng::AudioClip> ClickSound_;
    eng::ObjectRef _TiklayincaPatla;
    int LevelSerisi = 0;
    int SimdikiSahne = 0;
    int SonrakiSahne = 0;
    std::shared_ptr<eng::Template> _SonLevelEffect;
    eng::ObjectRef _linesset;
    bool unlocked = false;

    void Start() override;
    // Loads this button's level and requests the click.
    void GoLevelBtn();
};

// Scrolls the level list to the level won last when the page opens.
class ViewportScript : public eng::Component {
public:
    eng::Ref<eng::ScrollView> scroll;
    eng::ObjectRef scrollTransform;  // the own rectangle; its anchors are not used
    eng::ObjectRef _Levels;
    int LevelNumber = 0;
    void Start() override;
    // Sets the list's scroll position from LevelNumber and the size of the list.
    void CenterToItem(eng::GameObject& item);
};

// "N/130": the level won last, out of all.
class NerdeKaldim : public eng::Component {
public:
    eng::Ref<eng::Text> _nerdekaldim;
    void Start() override;
};

// The page's localized title.
class ChangeSelectionText : public eng::Component {
public:
    eng::Ref<eng::Text> _text;
    void Start() override;
};

// Draws the five level sets smaller on tall screens.
class CanvasLevelScaler : public eng::Component {
public:
    eng::ObjectRef levelset1, levelset2, levelset3, levelset4, levelset5;
    void Start() override;
};

// Kept for scenes that carry it; it does nothing.
class Level1_20Select : public eng::Component {};
