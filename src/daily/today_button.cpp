/*
 * Shows the streak as it stood when the button started, and on a press opens the level of the day.
 */
#include "daily/today_button.h"

#include "daily/daily_scene.h"
#include "daily/daily_streak.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "services/lang.h"
#include "services/sound_manager.h"

void TodayButton::Start() {
    requireField(_Streak, "_Streak");
    requireField(_Done, "_Done");
    ClickSound_ = engine().resources().load<eng::AudioClip>("Music/Click");
    const DailyStreak streak = dailyStreak(dailyStore(engine()), deviceToday());
    _Streak->setText(game::Lang::Get()->Streak(streak.current));
    _Done->setActive(streak.wonToday);
}

void TodayButton::Open() {
    SoundManager::of(*this).RandomizeSfx({ClickSound_});
    // Chosen before the load, because the scene source reads the day when the scene is built.
    chooseDailyDay(deviceToday());
    engine().loadScene(kDailyScene);
}
