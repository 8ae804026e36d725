// The fresh start of a game session: the component statics set back to their first values.
#include "app/fresh_start.h"

#include "frontend/main_page.h"
#include "level/game_manager.h"
#include "progress/watching.h"

void forgetEarlierSessions() {
    GameManager::forgetLevel();
    RateController::yes = false;
    progress::forgetWatch();
}
