/*
 * Does its work once in Start, taking the colour from the GameManager's LevelRengi.
 */
#include "level/win_text_random.h"

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/level_colors.h"
#include "services/lang.h"

void WinTextRandom::Start() {
    _gameManager = &requireComponent<GameManager>(requireObject("GameManager"));
    // The upper bound is left out, so the draw gives 1 to 15.
    random = engine().random().range(1, 16);
    _win = &requireComponent<eng::Text>();
    _win->setText(game::Lang::Get()->WinText(random));
    if (auto colour = praiseColor(_gameManager->LevelRengi)) _win->setColor(*colour);
}
