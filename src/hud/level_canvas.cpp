#include "hud/level_canvas.h"

#include "engine/core/engine.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "services/lang.h"

void LevelCanvas::Start() {
    _gameManager = &requireComponent<GameManager>(requireObject("GameManager"));
    Leveleksi = _gameManager->LevelNumber;
    eng::Text& label = requireComponent<eng::Text>();
    _lvl = &label;
    // The entry ends with its own blank; nothing is added between word and number. A level
    // outside the numbered list names itself.
    if (!_gameManager->LevelTitle.empty())
        label.setText(_gameManager->LevelTitle);
    else
        label.setText(game::Lang::Get()->Bolumler() + std::to_string(Leveleksi));
}

void PlayerNisanicon::Start() {
    eng::SpriteRenderer& player = requireComponent<eng::SpriteRenderer>(requireObject("Player"));
    eng::Image& own = requireComponent<eng::Image>();
    _playersprite = &player;
    _sprite = &own;
    // The image takes the picture's path, not the sprite itself; a player without a sprite gives
    // an empty path.
    own.sprite = player.sprite() ? player.sprite()->path : std::string();
    own.setColor({1, 1, 1, 1});
}
