/*
 * Runs the tutorial hints. The text classes fill their labels once at start; the guide classes
 * look at the watched objects, the shots left and the win flag each frame and set the active
 * states again from them.
 */
#include "hud/guides.h"

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "services/lang.h"

void GuideTexts::Start() {
    requireField(Crush_, "_Crush").setText(game::Lang::Get()->Level1Tap());
    requireField(Lines_, "_Lines").setText(game::Lang::Get()->Level1Touch());
    requireField(Out_, "_Out").setText(game::Lang::Get()->Level1Out());
    const auto& camera = requireComponent<eng::Camera>(requireObject("Main Camera"));
    // Width over height: 1080 by 2400 gives 0.45 and takes the box, 1080 by 1920 gives 0.56 and
    // does not.
    if (camera.aspect() <= 0.5f) {
        for (auto* text : {Crush_.get(), Lines_.get(), Out_.get()})
            eng::setRectSize(text->gameObject(), {272, 31});
    }
}

void GuideTexts2::Start() {
    requireField(Crush_, "_Crush").setText(game::Lang::Get()->Level2A());
    requireField(Out_, "_Out").setText(game::Lang::Get()->Level2B());
    requireField(Hak_, "_Hak").setText(game::Lang::Get()->Level2Shots());
}

void GuideManager::Start() {
    requireField(tophak, "tophak");
    requireField(guidetext1, "guidetext1");
    requireField(guidetext2, "guidetext2");
}

void GuideManager::Update() {
    // One empty reference is enough to move on. Start does not require these four, so an unset one
    // counts as gone.
    if (topanim1 && topanim2 && topanim3 && topanim4) return;
    guidetext1->setActive(false);
    guidetext2->setActive(!GameManager::GameWin);
    tophak->setActive(false);
}

void FirstLevelGuide::Start() {
    requireField(Guide1, "Guide1");
    requireField(Guide2, "Guide2").setActive(false);
    requireField(Guide3, "Guide3");
}

void FirstLevelGuide::Update() {
    if (GameManager::_hak <= 4) {
        Guide1->setActive(false);
        Guide2->setActive(true);
    }
    // Comes last, so a win hides Guide2 even when the shot count above has just shown it.
    if (GameManager::GameWin) {
        Guide1->setActive(false);
        Guide2->setActive(false);
        Guide3->setActive(false);
    }
}
