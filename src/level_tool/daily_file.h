// The stored daily levels (assets/Daily/Levels.json): a run of days from a first date, each with
// the level description the generator made for it and the plan the level bot proved it with,
// plus the look the game builds their scenes in (the palette of tools/levels) and, for the
// record, the band of difficulty they were chosen in and each one's measured figure. One level
// a line, so a day proven again is a one-line change. Past the last stored day (and before the
// first) the days come round again: day n plays the stored level n mod the number stored.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level_tool/calendar.h"
#include "level_tool/description.h"
#include "level_tool/json.h"

namespace levels {

struct DailyLevels {
    Date first{2027, 1, 1};
    std::pair<double, double> band{0, 0};  // the difficulty figures the levels were chosen in
    int players = 0;                       // random plays each figure was measured with
    Json palette = Json::object();         // as tools/levels/palette.json holds it
    std::vector<Json> levels;              // descriptions with their plans, day by day
    std::vector<double> difficulty;        // each level's figure

    // The index of the stored level that day number `day` plays.
    size_t indexOf(long day) const;
    // The date of stored level `index` in the first round.
    Date dateOf(size_t index) const;
};

// Reads the file's shape (the first date, the lists of equal length, at least one level); the
// descriptions themselves are read by dailyDescription. Raises DescriptionError.
DailyLevels readDailyLevels(const std::string& file, const Json& json);
DailyLevels readDailyLevelsFile(const std::string& file);

// Stored level `index` read and checked as any description is, its plan included: a day's proof
// is its level's fingerprint alone (its taps are checked by playing them); messages name the file,
// the level and its first date.
Description dailyDescription(const std::string& file, const DailyLevels& daily, size_t index,
                             const std::set<std::string>& reserved);

// The file's text.
std::string dailyLevelsText(const DailyLevels& daily);

}  // namespace levels
