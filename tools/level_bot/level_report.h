// What the bot found out about one level: the plan, each tap's window, the search's and the
// random player's figures, the time it took, and what is wrong with the level if anything. As
// JSON (the tool's output, and how a level's copy hands its report back) and as a table row.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan_check.h"
#include "random_player.h"

namespace bot {

struct LevelReport {
    int level = 0;     // for a daily level: the stored level it is
    std::string date;  // a daily level's date (empty for the numbered levels)
    int shots = 0;
    bool ok = false;        // a fair winning plan, found or replayed
    std::string problem;    // otherwise why not
    std::string note;       // something else worth saying (a stored plan kept)
    std::vector<int> taps;  // frames
    std::vector<TapWindow> windows;
    int states = 0, tries = 0;  // the search's work (0 when replayed)
    Difficulty difficulty;
    bool written = false;  // the plan was stored in the description
    double seconds = 0;    // time spent on the level

    // The narrowest window, in seconds (0 without a plan).
    double narrowest() const;
    bool narrowestOpen() const;
    nlohmann::json toJson() const;
    static LevelReport fromJson(const nlohmann::json& j);
};

// The readable table of several reports, with a line of totals.
std::string reportTable(const std::vector<LevelReport>& reports, double seconds, int jobs);

}  // namespace bot
