#include "hud/guides.h"

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "services/lang.h"

void GuideTexts::Start() {
    Crush_->setText(game::Lang::Get()->Level1Tap());
    Lines_->setText(game::Lang::Get()->Level1Touch());
    Out_->setText(game::Lang::Get()->Level1Out());
    auto* camera = engine().find("Main Camera")->getComponent<eng::Camera>();
    if (camera->aspect() <= 0.5f) {
        for (auto* text : {Crush_.get(), Lines_.get(), Out_.get()}) eng::setRectSize(text->gameObject(), {272, 31});
    }
}

void GuideTexts2::Start() {
    Crush_->setText(game::Lang::Get()->Level2A());
    Out_->setText(game::Lang::Get()->Level2B());
    Hak_->setText(game::Lang::Get()->Level2Shots());
}

void GuideManager::Update() {
    if (topanim1 && topanim2 && topanim3 && topanim4) return;
    guidetext1->setActive(false);
    guidetext2->setActive(!GameManager::GameWin);
    tophak->setActive(false);
}

void FirstLevelGuide::Start() { Guide2->setActive(false); }

void FirstLevelGuide::Update() {
    if (GameManager::_hak <= 4) {
        Guide1->setActive(false);
        Guide2->setActive(true);
    }
    if (GameManager::GameWin) {
        Guide1->setActive(false);
        Guide2->setActive(false);
        Guide3->setActive(false);
    }
}
