// The daily level: a date plays the same stored level headless, in the window and in the bot,
// and its stored plan wins it through the game; its win writes no level's progress but counts
// for the streak when it is today's; the main page's Today button opens today's level and shows
// the streak; bad dates and a broken store give one message.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "daily/daily_streak.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level_tool/calendar.h"
#include "level_tool/daily_file.h"
#include "session_support.h"

using namespace testing_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

long dayOf(const std::string& date) {
    return levels::dayNumber(*levels::parseDate(date));
}

const levels::DailyLevels& stored() {
    static const levels::DailyLevels days =
        levels::readDailyLevelsFile(std::string(GAME_SOURCE_ASSETS) + "/Daily/Levels.json");
    return days;
}

// The stored level a date plays and its plan's taps.
struct StoredDay {
    size_t index;
    std::string fingerprint;
    std::vector<double> taps;
};
StoredDay storedDay(const std::string& date) {
    const size_t index = stored().indexOf(dayOf(date));
    levels::Json level = stored().levels[index];
    StoredDay d{index, level["plan"]["proof"].get<std::string>(), {}};
    for (const auto& t : level["plan"]["taps"]) d.taps.push_back(t.get<double>());
    return d;
}

Options dailyOptions(const std::string& date, const std::string& prefs = {}) {
    Options o = headlessOptions("Daily", prefs);
    o.dailyDay = dayOf(date);
    return o;
}

void addTaps(Options& o, const std::vector<double>& taps) {
    for (double t : taps) o.taps.push_back({t, 0.5, 0.5, {}});
}

// The "daily" events of a trace printed one object a line.
std::vector<json> dailyEvents(const std::string& out) {
    std::vector<json> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"event\":\"daily\"", 0) != 0) continue;
        json e = json::parse(line);
        found.push_back({{"date", e["date"]}, {"index", e["index"]}, {"level", e["level"]}});
    }
    return found;
}

}  // namespace

// The first stored day, one from the middle, the last, and two past the last (the days come
// round: each plays the stored level of its place in the round).
const char* const kDates[] = {"2027-01-01", "2027-06-15", "2027-12-31", "2028-01-01", "2031-03-07"};

TEST(DailyLevel, ADatePlaysTheSameStoredLevelHeadlessAndInTheWindow) {
    for (const char* date : kDates) {
        const StoredDay day = storedDay(date);
        const json expected = {{"date", date}, {"index", day.index}, {"level", day.fingerprint}};
        TempDir dir;
        const std::string args = std::string("--daily ") + date +
                                 " --seconds 0.5 --trace - --prefs " + dir.file("prefs.json");
        const ProgramRun headless = runGame("--headless " + args);
        ASSERT_EQ(headless.status, 0) << headless.errors;
        EXPECT_EQ(dailyEvents(headless.out), std::vector<json>{expected}) << date;
        const ProgramRun window = runGame(args, windowEnv());
        ASSERT_EQ(window.status, 0) << window.errors;
        EXPECT_EQ(dailyEvents(window.out), std::vector<json>{expected}) << date << " in a window";
    }
}

TEST(DailyLevel, TheStoredPlanWinsThroughTheGameAndWritesNoLevelsProgress) {
    for (const char* date : kDates) {
        Options o = dailyOptions(date);
        addTaps(o, storedDay(date).taps);
        Session s(o);
        s.run(storedDay(date).taps.back() + 3);
        EXPECT_TRUE(GameManager::GameWin) << date;
        EXPECT_FALSE(GameManager::GameOver) << date;
        for (const auto& [key, value] : s.engine().prefs().values())
            EXPECT_TRUE(key.rfind("Daily", 0) == 0) << date << ": the win wrote " << key;
        EXPECT_FALSE(s.engine().prefs().hasKey("LastLevelNumber"));
    }
}

TEST(DailyLevel, TheBotProvesStoredDays) {
    const std::string bot = (fs::path(GAME_BINARY).parent_path() / "level_bot").string();
    TempDir dir;
    const std::string command =
        bot + " --daily 2027-12-30 --days 3 --jobs 3 > " + dir.file("out") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir.file("out"));
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("3 of 3 days good"), std::string::npos) << out;
    EXPECT_NE(out.find("2028-01-01"), std::string::npos) << "a day past the last: " << out;
}

TEST(DailyLevel, TodaysWinCountsForTheStreakThatTheMainPageShows) {
    TempDir dir;
    const std::string prefs = dir.file("prefs.json");
    const std::string today = "2027-03-10";
    // The Today button opens the level of the day the device says it is.
    {
        Options o = headlessOptions("AnaSayfa", prefs);
        o.today = dayOf(today);
        o.taps.push_back({0.5, 0.5, 0.5, "Today"});
        Session s(o);
        s.run(0.6);
        ASSERT_EQ(s.engine().sceneName(), "Daily");
        ASSERT_EQ(s.trace->of("daily").size(), 1u);
        EXPECT_EQ(s.trace->of("daily")[0]["date"], today);
    }
    // Won on its day, it counts; the same day won again does not count twice.
    for (int round = 0; round < 2; ++round) {
        Options o = dailyOptions(today, prefs);
        o.today = dayOf(today);
        addTaps(o, storedDay(today).taps);
        Session s(o);
        s.run(storedDay(today).taps.back() + 3);
        ASSERT_TRUE(GameManager::GameWin);
    }
    // A past day's level won does not count: the streak is of days won on their day.
    {
        Options o = dailyOptions("2027-03-01", prefs);
        o.today = dayOf(today);
        addTaps(o, storedDay("2027-03-01").taps);
        Session s(o);
        s.run(storedDay("2027-03-01").taps.back() + 3);
        ASSERT_TRUE(GameManager::GameWin);
    }
    struct Case {
        const char* date;
        const char* streak;
        bool tick;
    };
    for (const Case c :
         {Case{today.c_str(), "1 day in a row", true}, Case{"2027-03-11", "1 day in a row", false},
          Case{"2027-03-12", "A new level every day", false}}) {
        Options o = headlessOptions("AnaSayfa", prefs);
        o.today = dayOf(c.date);
        Session s(o);
        s.run(0.1);
        eng::GameObject* streak = s.engine().find("Today/Streak");
        ASSERT_NE(streak, nullptr);
        EXPECT_EQ(streak->getComponent<eng::Text>()->text(), c.streak) << c.date;
        EXPECT_EQ(s.engine().find("Today/Done") != nullptr, c.tick) << c.date;
    }
}

TEST(DailyStreak, CountsTheDaysWonInARow) {
    struct Case {
        const char* what;
        std::vector<long> wins;  // days won, in the order they are played
        long today;
        int current, best;
        bool wonToday;
    };
    const Case cases[] = {
        {"nothing won yet", {}, 100, 0, 0, false},
        {"today won", {100}, 100, 1, 1, true},
        {"yesterday won: the streak still stands", {99}, 100, 1, 1, false},
        {"three days running", {98, 99, 100}, 100, 3, 3, true},
        {"a day missed ends it", {97, 98}, 100, 0, 2, false},
        {"a new run after a gap", {90, 91, 92, 99, 100}, 100, 2, 3, true},
        {"a day won twice counts once", {99, 99, 100, 100}, 100, 2, 2, true},
        {"an earlier day after a later one changes nothing", {100, 99}, 100, 1, 1, true},
    };
    for (const Case& c : cases) {
        eng::PrefStore prefs("");
        for (long day : c.wins) recordDailyWin(prefs, day);
        const DailyStreak s = dailyStreak(prefs, c.today);
        EXPECT_EQ(s.current, c.current) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
        EXPECT_EQ(s.wonToday, c.wonToday) << c.what;
    }
}

TEST(DailyLevel, BadDatesAndABrokenStoreGiveOneMessage) {
    struct Case {
        std::string args;
        std::vector<const char*> parts;
    };
    TempDir dir;
    dir.write("broken/Daily/Levels.json",
              R"({"first": "2027-01-01", "palette": {}, "difficulty": [], "levels": []})");
    const Case cases[] = {
        {"--daily 2027-02-30", {"--daily", "2027-02-30", "YYYY-MM-DD"}},
        {"--daily tomorrow", {"--daily", "'tomorrow'"}},
        {"--daily 2027-01-01 --today 2027-1-1", {"--today", "'2027-1-1'"}},
        {"--daily 2027-01-01 --level 3", {"--level"}},
        {"--daily 2027-01-01 --assets " + dir.file("broken"),
         {"Daily/Levels.json", "key 'levels'"}},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runGame("--headless --seconds 0.2 " + c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(lineCount(run.errors), 1) << c.args << ": " << run.errors;
        for (const char* part : c.parts)
            EXPECT_NE(run.errors.find(part), std::string::npos) << c.args << ": " << run.errors;
    }
}
