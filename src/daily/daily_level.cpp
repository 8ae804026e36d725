#include "daily/daily_level.h"

#include "daily/daily_streak.h"
#include "engine/core/engine.h"
#include "level/game_manager.h"
#include "level_tool/calendar.h"
#include "progress/watching.h"

void DailyLevel::Start() {
    const auto date = levels::parseDate(Date);
    if (!date) failLoad("needs its field 'Date' set to a date YYYY-MM-DD, not '" + Date + "'");
    day_ = levels::dayNumber(*date);
    engine().trace().emit("daily", {{"date", Date}, {"index", Index}, {"level", Level}});
}

void DailyLevel::Update() {
    // The first frame of a win counts, as the level's progress keys are written at once; a loss
    // after it takes nothing back.
    // A solution watched ("Show me") that wins is not the player's win.
    if (counted_ || !GameManager::GameWin || GameManager::GameOver) return;
    counted_ = true;
    if (Today && !progress::watching().on()) recordDailyWin(dailyStore(engine()), day_);
}
