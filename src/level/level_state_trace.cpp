/*
 * Offers the controller's statics in two ways: functions registered with the trace that read the
 * current value whenever called, and a report that copies all four values at the moment of the
 * call.
 */
#include "level/level_state_trace.h"

#include "engine/io/trace.h"
#include "level/game_manager.h"

void watchLevelState(eng::Trace& trace) {
    trace.watchBool("flag", {{"name", "GamePlaying"}}, [] { return GameManager::GamePlaying; });
    trace.watchBool("flag", {{"name", "GameOver"}}, [] { return GameManager::GameOver; });
    trace.watchBool("flag", {{"name", "GameWin"}}, [] { return GameManager::GameWin; });
    trace.watchInt("hak", nlohmann::json::object(), [] { return GameManager::_hak; });
}

nlohmann::json levelStateReport() {
    return {{"GamePlaying", GameManager::GamePlaying},
            {"GameOver", GameManager::GameOver},
            {"GameWin", GameManager::GameWin},
            {"_hak", GameManager::_hak}};
}
