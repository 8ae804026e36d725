/*
 * Sets up the level select page from stored preferences. Each LevelButtonsManager derives its
 * level number from its place among its siblings, locks or opens its button and, when clicked,
 * either loads the level's scene or lets the watch-best switch take the click. The other
 * components work once, at their start: they scroll the list, write the labels and shrink the
 * level sets on narrow cameras.
 */
#include "frontend/level_select.h"

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/graphics/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/outline.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "frontend/watch_best.h"
#include "progress/results.h"
#include "services/lang.h"
#include "services/sound_manager.h"

namespace {
using progress::kLevelCount;
constexpr eng::Color kUnlockedLabel{1, 1, 1, 1};
constexpr eng::Color kLockedLabel{1, 1, 1, 0.2f};
}  // namespace

void LevelButtonsManager::Start() {
    const int index = gameObject().siblingIndex();
    // The third child (index 2) with LevelSerisi 20 is level 22, followed by 23, so reordering the
    // buttons in the scene renumbers them.
    SimdikiSahne = index + LevelSerisi;
    SonrakiSahne = index + LevelSerisi + 1;
    _SonLevelEffect = engine().resources().load<eng::Template>("Akit");
    // Must come before the read of the Unlocked key below, so that level 1 counts as unlocked on a
    // first run.
    engine().prefs().setInt("1Unlocked", 1);
    if (!sonObject) NextobjectNumber = index + 1;
    eng::Button& button = requireComponent<eng::Button>();
    btn = &button;
    const std::string level = "Level" + std::to_string(SimdikiSahne);
    // A level the game does not have stays locked, whatever the progress says.
    if (engine().prefs().getInt(std::to_string(SimdikiSahne) + "Unlocked") == 1 &&
        engine().hasScene(level))
        unlocked = true;
    button.addOnClick([self = eng::Ref<LevelButtonsManager>(this)] {
        if (self) self->GoLevelBtn();
    });
    eng::GameObject& label = requireChild(gameObject(), "Text");
    eng::Text& text = requireComponent<eng::Text>(label);
    _levelText = &text;
    text.setText(std::to_string(SimdikiSahne));
    label.setLocalScale({1, 1, 1});
    text.setFontSize(23);
    label.addComponent<eng::Outline>();
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
    if (!unlocked) {
        btn->interactable = false;
        _levelText->setColor(kLockedLabel);
    } else {
        _levelText->setColor(kUnlockedLabel);
        btn->interactable = true;
    }
}

void LevelButtonsManager::GoLevelBtn() {
    // With "watch your best" on, a won level's best win plays instead.
    if (WatchBestSwitch::watchInstead(engine(), SimdikiSahne)) {
        // The switch has taken the click over, so only the sound is requested and no level scene
        // is loaded here.
        SoundManager::of(*this).RandomizeSfx({ClickSound_});
        return;
    }
    engine().loadScene("Level" + std::to_string(SimdikiSahne));
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
}

void ViewportScript::Start() {
    scroll = &requireComponent<eng::ScrollView>(requireObject("Scroll View"));
    requireField(_Levels, "_Levels");
    scrollTransform = &gameObject();
    // Counts down: the larger LastLevelNumber is, the smaller this number and the scroll position
    // made from it.
    LevelNumber = kLevelCount - engine().prefs().getInt("LastLevelNumber");
    // The item is the list this viewport shows (the position comes from the whole list).
    CenterToItem(gameObject().parent() ? *gameObject().parent() : gameObject());
}

void ViewportScript::CenterToItem(eng::GameObject&) {
    const float n = static_cast<float>(LevelNumber);
    const float c = static_cast<float>(_Levels->childCount());
    // The result is n * c / 2600: LevelNumber 65 with 20 children gives 0.5, and 130 gives 1. The
    // item passed in plays no part.
    scroll->setVerticalNormalizedPosition(((n * c) / 10.0f) / 260.0f);
}

void NerdeKaldim::Start() {
    _nerdekaldim = &requireComponent<eng::Text>();
    _nerdekaldim->setText(std::to_string(engine().prefs().getInt("LastLevelNumber")) + "/130");
}

void ChangeSelectionText::Start() {
    _text = &requireComponent<eng::Text>();
    _text->setText(game::Lang::Get()->LevelSelect());
}

void CanvasLevelScaler::Start() {
    const auto& camera = requireComponent<eng::Camera>(requireObject("Main Camera"));
    const eng::ObjectRef* sets[] = {&levelset1, &levelset2, &levelset3, &levelset4, &levelset5};
    const char* names[] = {"levelset1", "levelset2", "levelset3", "levelset4", "levelset5"};
    // All five are checked before the aspect test, so an unset field shows up on wide screens too.
    for (int i = 0; i < 5; ++i) requireField(*sets[i], names[i]);
    // An aspect of exactly 0.5 is scaled as well; 1080 by 1920 (0.5625) is not.
    if (camera.aspect() > 0.5f) return;
    for (const eng::ObjectRef* set : sets) (*set)->setLocalScale({0.85f, 0.85f, 0.85f});
}
