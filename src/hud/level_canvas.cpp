#include "hud/level_canvas.h"

#include "engine/core/engine.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "services/lang.h"

void LevelCanvas::Start() {
    _gameManager = engine().find("GameManager")->getComponent<GameManager>();
    Leveleksi = _gameManager->LevelNumber;
    _lvl = getComponent<eng::Text>();
    // The entry ends with its own blank; nothing is added between word and number.
    _lvl->setText(game::Lang::Get()->Bolumler() + std::to_string(Leveleksi));
}

void PlayerNisanicon::Start() {
    _playersprite = engine().find("Player")->getComponent<eng::SpriteRenderer>();
    _sprite = getComponent<eng::Image>();
    _sprite->sprite = _playersprite->sprite() ? _playersprite->sprite()->path : std::string();
    _sprite->setColor({1, 1, 1, 1});
}
