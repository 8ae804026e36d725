// The daily level: a date plays the same stored level headless, in the window and in the bot,
// and its stored plan wins it through the game; its win writes no level's progress but goes to
// the results under the date's name and counts for the streak (kept in its own store, across
// restarts) when it is today's and the player's; the main page's Today button opens today's
// level and shows the streak; a recorded daily run plays back to the same trace; bad dates and a
// broken store give one message.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "daily/daily_streak.h"
#include "engine/core/engine.h"
#include "engine/io/prefs.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level_tool/calendar.h"
#include "level_tool/daily_file.h"
#include "progress/results.h"
#include "progress/watching.h"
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
        for (const auto& [key, value] : s.engine().prefs().entries())
            ADD_FAILURE() << date << ": the win wrote the preference " << key;
        // Its result goes under the date's name, with the stars of its stored plan; its play is
        // not kept (a new level every day).
        const auto& results = s.engine().store(progress::kResultsStore).entries();
        ASSERT_EQ(results.size(), 1u) << date;
        EXPECT_EQ(results.begin()->first, std::string("Daily ") + date);
        const progress::LevelResult r = progress::fromJson(results.begin()->second);
        EXPECT_EQ(r.wins, 1) << date;
        EXPECT_EQ(r.stars, 3) << date;
        EXPECT_TRUE(s.engine().store("plays").entries().empty()) << date;
    }
}

TEST(DailyLevel, TheBotProvesStoredDays) {
    const std::string bot = (fs::path(GAME_BINARY).parent_path() / "level_bot").string();
    TempDir dir;
    const std::string command =
        bot + " --daily 2027-12-30 --days 3 --jobs 3 > " + dir.file("out") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string out = readFile(dir.file("out"));
    EXPECT_NE(out.find("3 of 3 days good"), std::string::npos) << out;
    EXPECT_NE(out.find("2028-01-01"), std::string::npos) << "a day past the last: " << out;
}

// Each session below is a restart: the streak and the results come back from their files.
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
    // Kept in the stores beside the preferences, not in the preference keys.
    EXPECT_FALSE(fs::exists(prefs)) << "no preference was written";
    const json streak = json::parse(std::ifstream(dir.file("daily.json")));
    EXPECT_EQ(streak, json::parse(R"({"streak": {"day": )" + std::to_string(dayOf(today)) +
                                  R"(, "current": 1, "best": 1}})"));
    const json results = json::parse(std::ifstream(dir.file("results.json")));
    EXPECT_EQ(results["Daily 2027-03-10"]["attempts"], 2);
    EXPECT_EQ(results["Daily 2027-03-10"]["wins"], 2);
    EXPECT_EQ(results["Daily 2027-03-01"]["wins"], 1);
}

TEST(DailyLevel, AWatchedSolutionThatWinsIsNoDayWon) {
    const std::string today = "2027-03-10";
    Options o = dailyOptions(today);
    o.today = dayOf(today);
    Session s(o);
    s.run(0.1);
    std::vector<float> plan;
    for (double t : storedDay(today).taps) plan.push_back(static_cast<float>(t));
    const std::string name = dailyResultsName(dayOf(today));
    progress::startWatch(s.engine(), progress::Watch::Solution, "Daily",
                         progress::solutionRecording("Daily", plan, 1080, 1920));
    bool won = false;
    for (int i = 0; i < 60 * 40 && (progress::watching().on() || !won); ++i) {
        s.run(kFrame);
        won = won || (progress::watching().on() && GameManager::GameWin);
    }
    ASSERT_TRUE(won) << "the solution wins the daily level";
    EXPECT_FALSE(progress::watching().on());
    EXPECT_EQ(dailyStreak(dailyStore(s.engine()), dayOf(today)).current, 0);
    const progress::LevelResult r = progress::Results(s.engine()).get(name);
    EXPECT_EQ(r.attempts, 0) << "the demonstration is no attempt of the player's";
}

TEST(DailyLevel, ARecordedDailyRunPlaysBackToTheSameTrace) {
    TempDir dir;
    // Today's button on the main page, then the level won: the replay needs both days.
    std::string taps = " --press 0.5@Today";
    for (double t : storedDay("2027-03-10").taps) taps += " --tap " + std::to_string(t + 0.6);
    const ProgramRun recorded = runGame(
        "--headless --scene AnaSayfa --lang en --seconds 9 --trace - --today 2027-03-10 --prefs " +
        dir.file("prefs.json") + " --record " + dir.file("run.json") + taps);
    ASSERT_EQ(recorded.status, 0) << recorded.errors;
    ASSERT_NE(recorded.out.find("\"event\":\"daily\",\"date\":\"2027-03-10\""), std::string::npos);
    ASSERT_NE(recorded.out.find("\"name\":\"GameWin\",\"value\":true"), std::string::npos);
    const ProgramRun replayed = runGame("--headless --trace - --replay " + dir.file("run.json"));
    ASSERT_EQ(replayed.status, 0) << replayed.errors;
    // The one difference a replay has: the recording holds the pointer, not the --press.
    auto withoutPresses = [](const std::string& out) {
        std::string kept;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"event\":\"press\"") == std::string::npos) kept += line + "\n";
        return kept;
    };
    EXPECT_EQ(withoutPresses(replayed.out), withoutPresses(recorded.out));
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
        eng::PrefStore store("", {}, dailyRules());
        for (long day : c.wins) recordDailyWin(store, day);
        const DailyStreak s = dailyStreak(store, c.today);
        EXPECT_EQ(s.current, c.current) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
        EXPECT_EQ(s.wonToday, c.wonToday) << c.what;
    }
}

TEST(DailyStreak, TwoInstancesJoinTheirRunsAndADamagedFileIsSetAside) {
    struct Case {
        const char* what;
        std::vector<long> before, first, second;  // days won before both open; by each after
        int current, best;
    };
    const Case cases[] = {
        {"the other's day fills the gap", {97, 98}, {99}, {100}, 4, 4},
        {"both won the same day", {98}, {99}, {99}, 2, 2},
        {"runs that do not meet: the later stands", {}, {90, 91, 92}, {99, 100}, 2, 3},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.file("daily.json");
        {
            eng::PrefStore start(file, {}, dailyRules());
            for (long day : c.before) recordDailyWin(start, day);
            ASSERT_TRUE(c.before.empty() || start.flushNow());
        }
        eng::PrefStore a(file, {}, dailyRules()), b(file, {}, dailyRules());
        for (long day : c.first) recordDailyWin(a, day);
        for (long day : c.second) recordDailyWin(b, day);
        ASSERT_TRUE(a.flush());
        ASSERT_TRUE(b.flush());
        const DailyStreak s = dailyStreak(eng::PrefStore(file, {}, dailyRules()), 100);
        EXPECT_EQ(s.current, c.current) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
    }
    // A damaged record: one message, set aside, and the game plays on with no streak.
    TempDir dir;
    dir.write("daily.json", R"({"streak": {"day": 5, "current": 0, "best": 0}})");
    const ProgramRun run =
        runGame("--headless --seconds 0.2 --scene AnaSayfa --prefs " + dir.file("prefs.json"));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(lineCount(run.errors), 1) << run.errors;
    EXPECT_NE(run.errors.find("daily.json is damaged"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(dir.file("daily.json.damaged")));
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
