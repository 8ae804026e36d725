// The daily level's own object: says which level of which day is played (the trace's "daily"
// event: the date, the stored level's index and its fingerprint, the same on every device) and,
// when the level of today is won by the player, counts the day for the streak (the level's own
// result goes to the results store under the date's name, by its LevelOutcome).
#pragma once

#include <string>

#include "engine/core/component.h"

class DailyLevel : public eng::Component {
public:
    std::string Date;    // "YYYY-MM-DD"
    int Index = 0;       // the stored level it plays
    std::string Level;   // the fingerprint of its description
    bool Today = false;  // opened as today's level: a win counts for the streak
    void Start() override;
    void Update() override;

private:
    long day_ = 0;
    bool counted_ = false;
};
