/*
 * Turns the stored daily levels into a DailyLevels and back, and maps days onto its entries.
 * Reading has two stages: readDailyLevels checks the outer shape and keeps each level as raw JSON,
 * then dailyDescription parses and checks one level on request. dailyLevelsText writes that same
 * raw JSON, so levels go back out without passing through Description.
 */
#include "level_tool/daily_file.h"

#include <cmath>

namespace levels {

namespace {
const std::set<std::string> kKeys = {"first", "band", "players", "palette", "difficulty", "levels"};
}  // namespace

size_t DailyLevels::indexOf(long day) const {
    const long n = static_cast<long>(levels.size());
    // The % operator keeps the sign of its left side, so n is added before a second %: two days
    // before the first, with n = 5, gives -2, then 3, then 3. The list must not be empty, since n
    // divides.
    const long offset = ((day - dayNumber(first)) % n + n) % n;
    return static_cast<size_t>(offset);
}

Date DailyLevels::dateOf(size_t index) const {
    return dateOfDay(dayNumber(first) + static_cast<long>(index));
}

DailyLevels readDailyLevels(const std::string& file, const Json& json) {
    const Fields top(file, json, "", kKeys);
    DailyLevels d;
    const std::string first = top.text("first");
    const auto date = parseDate(first);
    if (!date) top.fail("first", "expected a date YYYY-MM-DD, got \"" + first + "\"");
    d.first = *date;
    d.band = top.pair("band", {0, 0});
    d.players = top.integer("players", 0, 1000000, 0);
    d.palette = top.raw("palette");
    const Json& levels = top.raw("levels");
    if (!levels.is_array() || levels.empty()) top.fail("levels", "expected a list of levels");
    for (const Json& level : levels) d.levels.push_back(level);
    // Read after the levels, whose count it must match so that an index means the same day in both
    // lists.
    const Json& figures = top.raw("difficulty");
    if (!figures.is_array() || figures.size() != levels.size())
        top.fail("difficulty",
                 "expected one figure per level (" + std::to_string(levels.size()) + ")");
    for (size_t i = 0; i < figures.size(); ++i) {
        if (!figures[i].is_number())
            top.fail("difficulty[" + std::to_string(i) + "]", "expected a number");
        d.difficulty.push_back(figures[i].get<double>());
    }
    return d;
}

DailyLevels readDailyLevelsFile(const std::string& file) {
    return readDailyLevels(file, readJsonFile(file));
}

Description dailyDescription(const std::string& file, const DailyLevels& daily, size_t index,
                             const std::set<std::string>& reserved) {
    // Passed on as the file name, so errors raised inside readDescription also name the level and
    // its date.
    const std::string where =
        file + " (levels[" + std::to_string(index) + "], " + dateText(daily.dateOf(index)) + ")";
    const Description d = readDescription(where, daily.levels.at(index), reserved);
    if (!d.plan) throw DescriptionError(where, "plan", "a daily level needs its proven plan");
    if (!d.guide.empty())
        throw DescriptionError(where, "guide", "a daily level shows no tutorial guide");
    // Compared with the fingerprint alone; planIsCurrent also works in the taps, so it does not
    // suit a daily plan.
    if (d.plan->proof != d.fingerprint)
        throw DescriptionError(where, "plan",
                               "the level changed since its plan was proven; prove it again with "
                               "level_bot --daily " +
                                   dateText(daily.dateOf(index)) + " --write");
    return d;
}

std::string dailyLevelsText(const DailyLevels& daily) {
    // Rounded to two decimals: 0.4567 is written as 0.46 and reads back as that.
    Json figures = Json::array();
    for (double f : daily.difficulty) figures.push_back(std::round(f * 100) / 100);
    std::string out = "{\n";
    out += " \"first\": " + Json(dateText(daily.first)).dump() + ",\n";
    out += " \"band\": " + Json::array({daily.band.first, daily.band.second}).dump() + ",\n";
    out += " \"players\": " + std::to_string(daily.players) + ",\n";
    out += " \"palette\": " + daily.palette.dump() + ",\n";
    out += " \"difficulty\": " + figures.dump() + ",\n";
    out += " \"levels\": [\n";
    // The last level takes no comma, as JSON allows none before the closing bracket.
    for (size_t i = 0; i < daily.levels.size(); ++i)
        out += "  " + daily.levels[i].dump() + (i + 1 < daily.levels.size() ? ",\n" : "\n");
    return out + " ]\n}\n";
}

}  // namespace levels
