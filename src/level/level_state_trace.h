// Puts the level's state flags and shot counter into the trace ("flag" and "hak" events) and the
// report.
#pragma once

#include <nlohmann/json.hpp>

namespace eng {
class Trace;
}

// Watches GamePlaying, GameOver, GameWin and _hak.
void watchLevelState(eng::Trace& trace);
// The flags and the counter as one JSON object.
nlohmann::json levelStateReport();
