/*
 * Builds the scene of one stored daily level at each load of "Daily". The day set by
 * chooseDailyDay stays in `chosen` until replaced or cleared, and the installed scene source reads
 * it at load time, so a day must be chosen before the load meant to play it. The source turns that
 * day into an index of the stored levels, and dailySceneOf adapts the ordinary level scene made
 * from that description.
 */
#include "daily/daily_scene.h"

#include "daily/daily_streak.h"
#include "daily/daily_year.h"
#include "engine/base/load_error.h"
#include "engine/platform/services.h"
#include "level_tool/scene.h"
#include "services/lang.h"

namespace {
struct Chosen {
    long day;
    bool today;
};
std::optional<Chosen> chosen;
}  // namespace

long deviceToday() {
    const eng::platform::LocalDate d = eng::platform::localDate();
    return levels::dayNumber({d.year, d.month, d.day});
}

void chooseDailyDay(std::optional<long> day) {
    if (!day) {
        chosen.reset();
        return;
    }
    // `today` is settled at the choice, not at load: a level opened before midnight and restarted
    // after it keeps its day and still counts.
    chosen = Chosen{*day, *day == deviceToday()};
}

long dailyDay() {
    return chosen ? chosen->day : deviceToday();
}

nlohmann::json dailySceneOf(const levels::Description& d, const levels::Palette& palette,
                            const levels::Date& date, int index, int buildIndex, bool today) {
    levels::Json scene = levels::sceneWithoutGuide(d, palette, kDailyScene, buildIndex);
    // A reference into the "objects" array: the push_back below may move the array's elements, so
    // set everything on `manager` before it.
    levels::Json& manager = scene["objects"][0]["set"]["GameManager"];
    manager["GameManager.WritesProgress"] = false;
    // Its results under the date's name; a new level every day, so no best play is kept.
    manager["LevelOutcome.levelName"] = dailyResultsName(levels::dayNumber(date));
    manager["LevelOutcome.keepBest"] = false;
    manager["GameManager.LevelTitle"] =
        game::Lang::Get()->DailyDate(date.year, date.month, date.day);
    scene["objects"].push_back(
        {{"name", "Daily"},
         {"components", levels::Json::array({{{"type", "DailyLevel"},
                                              {"Date", levels::dateText(date)},
                                              {"Index", index},
                                              {"Level", d.fingerprint},
                                              {"Today", today}}})}});
    return nlohmann::json(scene);
}

void installDailyLevels(eng::Engine& engine) {
    engine.addSceneSource(kDailyScene, [&engine] {
        const auto year = engine.resources().load<DailyYear>(kDailyLevels);
        if (!year)
            throw eng::LoadError(std::string("the daily levels need ") + kDailyLevels +
                                 ".json in the asset folders");
        const long day = dailyDay();
        const size_t index = year->stored.indexOf(day);
        // One past every listed scene: no level of the list shares its number.
        const int buildIndex = static_cast<int>(engine.buildList().size());
        // With no day chosen, dailyDay() gave the device's own today, hence true.
        return dailySceneOf(year->descriptions[index], year->palette, levels::dateOfDay(day),
                            static_cast<int>(index), buildIndex, chosen ? chosen->today : true);
    });
}
