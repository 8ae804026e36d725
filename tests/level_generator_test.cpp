// The level tool's parts for the daily levels: the calendar (dates and day numbers both ways,
// leap years, bad dates), the generator (every description it makes passes the tool's checks;
// a seed makes the same level every time; the pieces' variety shows up), and the stored daily
// levels' file (which stored level a day plays, past the last day too, and its bad shapes).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "level_tool/calendar.h"
#include "level_tool/contrast.h"
#include "level_tool/daily_file.h"
#include "level_tool/description.h"
#include "level_tool/files.h"
#include "level_tool/generator.h"
#include "level_tool/layout.h"
#include "test_support.h"

using namespace testing_support;
using levels::Date;
using levels::Json;

// Day 0 is 1970-01-01. The table pins known pairs, such as 1972-02-29 as 365 + 365 + 31 + 28 =
// 789, which a round trip alone could not do: two functions off by the same amount would still
// agree.
TEST(Calendar, DatesAndDayNumbersAgreeBothWays) {
    struct Case {
        const char* text;
        long day;
    };
    for (const Case c : {Case{"1970-01-01", 0}, Case{"1972-02-29", 789}, Case{"2000-03-01", 11017},
                         Case{"2027-01-01", 20819}, Case{"2027-12-31", 21183},
                         Case{"2028-02-29", 21243}, Case{"9999-12-31", 2932896}}) {
        const auto date = levels::parseDate(c.text);
        // Stops before the dereference below when the text is not accepted as a date.
        ASSERT_TRUE(date) << c.text;
        EXPECT_EQ(levels::dayNumber(*date), c.day) << c.text;
        EXPECT_EQ(levels::dateText(levels::dateOfDay(c.day)), c.text);
    }
    // Every day of four centuries (leap years and the turns of centuries among them) round trips.
    Date previous = levels::dateOfDay(0);
    // 146097 is 400 * 365 + 97, the days in 400 Gregorian years. From 1970 the loop ends at
    // 2369-12-31 and so meets 2000, a leap year, and 2100, 2200 and 2300, which are not.
    for (long day = 1; day < 146097; ++day) {
        const Date d = levels::dateOfDay(day);
        ASSERT_EQ(levels::dayNumber(d), day);
        // The date must move on by one step: the next day of the month, the first of the next
        // month, or January 1 of the next year. This catches a skipped or repeated date that still
        // round trips.
        const bool next = d.day == previous.day + 1 ||
                          (d.day == 1 && (d.month == previous.month + 1 ||
                                          (d.month == 1 && d.year == previous.year + 1)));
        ASSERT_TRUE(next) << levels::dateText(previous) << " then " << levels::dateText(d);
        previous = d;
    }
}

// Each text breaks one rule: the digits per part, the separator, the range of month or day, the
// length of February, the start in 1970, or a stray character such as a trailing space or a sign.
TEST(Calendar, OnlyRealDaysWrittenYYYYMMDDAreDates) {
    for (const char* bad : {"", "2027-1-01", "2027-01-1", "27-01-01", "2027/01/01", "2027-00-10",
                            "2027-13-01", "2027-02-29", "2100-02-29", "2027-04-31", "1969-12-31",
                            "2027-01-01 ", "+027-01-01", "2027-0a-01", "10000-01-01"})
        EXPECT_FALSE(levels::parseDate(bad)) << "'" << bad << "'";
    // A year divisible by 100 is a leap year only when 400 divides it too, so this passes while
    // 2100-02-29 above is refused.
    EXPECT_TRUE(levels::parseDate("2000-02-29")) << "2000 is a leap year";
    EXPECT_TRUE(levels::parseDate("2024-02-29"));
}

namespace {
// Built at the first call and then shared by the tests below, so the folder is read once. The
// reference stays good until the program ends, and const keeps one test from changing it for the
// next.
const levels::LevelContext& context() {
    static const levels::LevelContext c =
        levels::levelContext(std::string(SOURCE_FOLDER) + "/tools/levels", GAME_SOURCE_ASSETS);
    return c;
}
}  // namespace

// Feeds each generated level through the reader and the contrast check, and counts what the levels
// contain. A generator that stopped making some piece would still pass the checks, so the counts
// are tested after the loop.
TEST(LevelGenerator, EveryLevelItMakesPassesTheToolsChecks) {
    const std::set<std::string>& reserved = context().reserved;
    std::map<std::string, int> seen;  // what the levels hold, over all seeds
    std::set<std::string> layouts;
    constexpr int kSeeds = 3000;
    for (int i = 0; i < kSeeds; ++i) {
        // Three seeds a day over 1000 days from day 20819, which is 2027-01-01: i = 7 gives day
        // 20821 and number 1.
        const Json json =
            levels::generatedLevel(levels::levelSeed(20819 + i / 3, i % 3), context().palette);
        const std::string name = "seed " + std::to_string(i);
        levels::Description d;
        try {
            d = levels::readDescription(name, json, reserved);
            levels::checkWallContrast(d, context().palette);
        } catch (const levels::DescriptionError& e) {
            // FAIL leaves the test at the first refused level and prints its JSON, so the level
            // can be looked at without running the generator again.
            FAIL() << e.what() << "\n" << json.dump();
        }
        EXPECT_FALSE(d.plan) << "a generated level has no plan until the bot proves it";
        layouts.insert(levels::normalizedLayout(d));
        seen["groups " + std::to_string(d.groups.size())]++;
        for (const auto& g : d.groups) {
            // Each group counts under one kind, and area is tested first: a group with an area
            // counts as one even if it also follows another.
            seen[g.area ? "area" : g.follows ? "moon" : "ring"]++;
            for (char c : g.balls) seen[std::string("ball ") + c]++;
            if (g.glow) seen["glow"]++;
            if (g.size != 2) seen["size " + std::to_string(g.size)]++;
            if (!g.closed) seen["open"]++;
            if (g.area && g.area->reverseOnHit) seen["reverses"]++;
            if (g.area && g.area->stopOnHit) seen["stops"]++;
        }
        // The mode is counted by its numeric value, so the names "launcher 0" to "launcher 2"
        // below depend on the order of the enum.
        seen["launcher " + std::to_string(static_cast<int>(d.launcher.mode))]++;
        if (d.launcher.reverseOnShot) seen["reverseOnShot"]++;
        if (d.timeLimit > 0) seen["timeLimit"]++;
    }
    // A name never counted reads as 0 here, because the map's operator[] adds it with that value.
    // A misspelt name therefore fails instead of passing unseen.
    for (const char* thing :
         {"groups 1",   "groups 2",   "groups 3",      "ring",     "area",   "moon",
          "ball v",     "ball w",     "ball x",        "ball s",   "ball -", "glow",
          "size 1",     "size 3",     "open",          "reverses", "stops",  "launcher 0",
          "launcher 1", "launcher 2", "reverseOnShot", "timeLimit"})
        EXPECT_GT(seen[thing], 0) << "no generated level has " << thing;
    // More than 2700 of the 3000 layouts must differ, so a few repeats between seeds are allowed.
    EXPECT_GT(layouts.size(), kSeeds * 9 / 10) << "nearly every seed makes a layout of its own";
}

// Compares the dumped text, so the order of keys and the printed numbers count too. Changing
// either the day or the number beside it must give another level.
TEST(LevelGenerator, ASeedMakesTheSameLevelEveryTime) {
    for (long day : {20819L, 21000L, 25000L}) {
        const levels::Palette& p = context().palette;
        const Json a = levels::generatedLevel(levels::levelSeed(day, 4), p);
        EXPECT_EQ(a.dump(), levels::generatedLevel(levels::levelSeed(day, 4), p).dump());
        EXPECT_NE(a.dump(), levels::generatedLevel(levels::levelSeed(day, 5), p).dump());
        EXPECT_NE(a.dump(), levels::generatedLevel(levels::levelSeed(day + 1, 4), p).dump());
    }
}

namespace {

// A stored file of `count` days from 2027-01-01, each the generated level of its day with a plan
// whose proof matches it.
Json storedDays(int count) {
    Json levelsList = Json::array(), figures = Json::array();
    for (int i = 0; i < count; ++i) {
        // Day 20819 is the "first" date below, so level i belongs to the date i days after it.
        Json level = levels::generatedLevel(levels::levelSeed(20819 + i, 0), context().palette);
        // The proof is the fingerprint of the level as it stands here, so a test that changes the
        // level later makes it stale. The taps are placeholders for the reader: the tests of this
        // file never play them.
        level["plan"] = {{"taps", {1.2, 2.0}}, {"proof", levels::levelFingerprint(level)}};
        levelsList.push_back(level);
        // One figure for each level, as the reader refuses lists of different lengths.
        figures.push_back(3.0);
    }
    return {{"first", "2027-01-01"},     {"band", {2, 4.5}},      {"players", 500},
            {"palette", Json::object()}, {"difficulty", figures}, {"levels", levelsList}};
}

}  // namespace

// The index is the distance from the first day modulo 365, whatever the length of the year.
// 2028-02-29 is day 21243, 424 days after 20819, so index 59; 2028 has 366 days, so its last one
// is 730 days on and back at index 0. Days before the first count backwards: 2026-12-31 is -1 and
// gives 364, so a negative remainder must be brought into range.
TEST(DailyLevelsFile, EachDayPlaysItsLevelAndTheDaysComeRound) {
    const levels::DailyLevels daily = levels::readDailyLevels("days.json", storedDays(365));
    struct Case {
        const char* date;
        size_t index;
    };
    for (const Case c : {Case{"2027-01-01", 0}, Case{"2027-01-02", 1}, Case{"2027-12-31", 364},
                         Case{"2028-01-01", 0}, Case{"2028-02-29", 59}, Case{"2028-12-31", 0},
                         Case{"2026-12-31", 364}, Case{"1970-01-01", 365 - 20819 % 365}}) {
        EXPECT_EQ(daily.indexOf(levels::dayNumber(*levels::parseDate(c.date))), c.index) << c.date;
    }
    EXPECT_EQ(levels::dateText(daily.dateOf(364)), "2027-12-31");
    // Written and read again, the file is the same.
    const Json again = Json::parse(levels::dailyLevelsText(daily));
    EXPECT_EQ(levels::readDailyLevels("again.json", again).levels, daily.levels);
}

TEST(DailyLevelsFile, BadFilesGiveOneMessageNamingTheKey) {
    const std::set<std::string>& reserved = context().reserved;
    struct Case {
        const char* what;
        // Changes one thing in a good file. A plain function pointer is enough because the lambdas
        // capture nothing.
        void (*spoil)(Json&);
        // A part of the expected message. For a fault inside a level it includes the index,
        // counted from 0, and the date: levels[1] is 2027-01-02.
        const char* message;
    };
    const Case cases[] = {
        {"no first day", [](Json& j) { j.erase("first"); }, "key 'first': missing"},
        {"a first day that is not one", [](Json& j) { j["first"] = "2027-02-30"; },
         "key 'first': expected a date YYYY-MM-DD"},
        {"no levels", [](Json& j) { j["levels"] = Json::array(); }, "key 'levels'"},
        {"a figure short", [](Json& j) { j["difficulty"].erase(0); }, "key 'difficulty'"},
        {"an unknown key", [](Json& j) { j["extra"] = 1; }, "key 'extra': unknown key"},
        {"a level without its plan", [](Json& j) { j["levels"][1].erase("plan"); },
         "levels[1], 2027-01-02): key 'plan': a daily level needs its proven plan"},
        {"a level changed after its proof", [](Json& j) { j["levels"][2]["shots"] = 9; },
         "levels[2], 2027-01-03): key 'plan': the level changed since its plan was proven"},
        {"a broken level", [](Json& j) { j["levels"][0]["rings"] = 3; },
         "levels[0], 2027-01-01): key 'rings'"},
        {"a level with a tutorial guide",
         [](Json& j) {
             j["levels"][1]["guide"] = "first";
             // The proof is renewed after the guide is added, so the guide is the one thing wrong
             // and a stale proof cannot be reported in its place.
             j["levels"][1]["plan"]["proof"] = levels::levelFingerprint(j["levels"][1]);
         },
         "levels[1], 2027-01-02): key 'guide': a daily level shows no tutorial guide"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, so the changes do not add up.
        Json j = storedDays(3);
        c.spoil(j);
        try {
            // Reading the file and reading each day's description share one try, so a case passes
            // whichever of the two steps reports the fault.
            const levels::DailyLevels daily = levels::readDailyLevels("days.json", j);
            for (size_t i = 0; i < daily.levels.size(); ++i)
                levels::dailyDescription("days.json", daily, i, reserved);
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const levels::DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
            // rfind with position 0 matches only at the start, so the message must begin with the
            // file's name.
            EXPECT_EQ(std::string(e.what()).rfind("days.json", 0), 0u) << e.what();
        }
    }
}

// Checks the daily levels the game carries, not made-up ones. It reads them and does not play
// them, so it relies on the stored proofs for the plans.
TEST(DailyLevelsFile, EveryStoredDayPassesTheToolsChecks) {
    const std::string file = std::string(GAME_SOURCE_ASSETS) + "/Daily/Levels.json";
    const levels::DailyLevels stored = levels::readDailyLevelsFile(file);
    EXPECT_EQ(stored.levels.size(), 365u) << "a year from " << levels::dateText(stored.first);
    std::set<std::string> layouts;
    for (size_t i = 0; i < stored.levels.size(); ++i) {
        try {
            const levels::Description d =
                levels::dailyDescription(file, stored, i, context().reserved);
            levels::checkWallContrast(d, context().palette);
            // insert reports false when an earlier day already has the same normalized layout.
            EXPECT_TRUE(layouts.insert(levels::normalizedLayout(d)).second)
                << "two days share the layout of day " << i;
            // Both ends of the band are allowed. The index is valid for both lists because the
            // reader has already refused a file with a figure missing.
            EXPECT_GE(stored.difficulty[i], stored.band.first) << i;
            EXPECT_LE(stored.difficulty[i], stored.band.second) << i;
        } catch (const levels::DescriptionError& e) {
            // ADD_FAILURE lets the loop go on, so one run names each refused day.
            ADD_FAILURE() << e.what();
        }
    }
}

// The daily file holds its own copy of the palette, which does not follow when palette.json is
// edited. Comparing the whole JSON makes such an edit fail here until the file is brought up to
// date.
TEST(DailyLevelsFile, TheStoredDaysAreDrawnInTheLevelsPalette) {
    const levels::DailyLevels stored =
        levels::readDailyLevelsFile(std::string(GAME_SOURCE_ASSETS) + "/Daily/Levels.json");
    const Json palette =
        levels::readJsonFile(std::string(SOURCE_FOLDER) + "/tools/levels/palette.json");
    EXPECT_EQ(stored.palette, palette)
        << "tools/levels/palette.json changed: run level_bot --daily-palette";
}
