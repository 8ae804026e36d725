// Game sessions one after another in one process (the level bot's plays, the tests): each plays
// as the program does when it starts in a process of its own, whatever the sessions before it
// left behind (a lost or won level, an answered rate panel, a watch asked for).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner.h"
#include "level/game_manager.h"
#include "level_game.h"
#include "progress/watching.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// A run of the game: a scene, scripted taps (a time, or a time and an object to press), how long
// it lasts, and an event that shows it ends as meant (fields it must have; none: nothing to show).
struct GameRun {
    const char* what;
    const char* scene;
    std::vector<eng::ScriptedTap> taps;
    double seconds;
    json ending = json::object();
};

eng::ScriptedTap tap(double time, const char* object = "") {
    return {time, 0.5, 0.5, object};
}

std::string commandLine(const GameRun& run, const std::string& trace) {
    std::string args = "--headless --lang en --scene " + std::string(run.scene) + " --seconds " +
                       std::to_string(run.seconds) + " --trace " + trace;
    for (const eng::ScriptedTap& tap : run.taps)
        args += tap.object.empty() ? " --tap " + std::to_string(tap.time)
                                   : " --press " + std::to_string(tap.time) + "@" + tap.object;
    return args;
}

// The run's trace from the game program, alone in its process.
std::vector<json> traceAlone(const GameRun& run) {
    TempDir dir;
    const ProgramRun program = runGame(commandLine(run, dir.file("trace.jsonl")));
    EXPECT_EQ(program.status, 0) << run.what << ": " << program.errors;
    return traceOf(dir.file("trace.jsonl"));
}

// The run's trace from a session in this process.
std::vector<json> traceHere(const GameRun& run) {
    TempDir dir;
    Options o;
    o.headless = true;
    o.lang = "en";
    o.scene = run.scene;
    o.seconds = run.seconds;
    o.taps = run.taps;
    o.tracePath = dir.file("trace.jsonl");
    {
        GameSession session(o);
        session.runToEnd();
    }
    return traceOf(o.tracePath);
}

json flagSet(const char* flag) {
    return {{"event", "flag"}, {"name", flag}, {"value", true}};
}

// The frame of the first event that has every field of `fields`; 0 when none has.
int frameOf(const std::vector<json>& trace, const json& fields) {
    for (const json& e : trace) {
        bool all = true;
        for (const auto& [key, value] : fields.items()) all = all && e.value(key, json()) == value;
        if (all) return e["frame"];
    }
    return 0;
}

}  // namespace

TEST(FreshSessions, EachPlaysAsTheProgramDoesAloneInItsProcess) {
    // In this order: each leaves what the next must not see.
    const GameRun runs[] = {
        {"level 1 lost by an early tap", "Level1", {tap(2.5)}, 4, flagSet("GameOver")},
        {"the main page, its rate panel closed",
         "AnaSayfa",
         {tap(1.0, "Close")},
         1.5,
         {{"event", "remove"}, {"name", "RatePanel"}}},
        {"the main page again: the panel asks", "AnaSayfa", {}, 1},
        {"level 1 won by its plan", "Level1", {tap(3.0583), tap(3.8083)}, 6, flagSet("GameWin")},
        {"level 3 lost by a late first tap", "Level3", {tap(2.5)}, 4, flagSet("GameOver")},
        {"level 1 lost again", "Level1", {tap(2.5)}, 4, flagSet("GameOver")},
    };
    for (const GameRun& run : runs) {
        const std::vector<json> alone = traceAlone(run), here = traceHere(run);
        ASSERT_FALSE(alone.empty()) << run.what;
        if (!run.ending.empty()) {
            EXPECT_GT(frameOf(alone, run.ending), 0) << run.what;
        }
        for (size_t i = 0; i < std::min(here.size(), alone.size()); ++i)
            ASSERT_EQ(here[i], alone[i]) << run.what << ": event " << i;
        EXPECT_EQ(here.size(), alone.size()) << run.what;
    }
}

TEST(FreshSessions, AWatchAnEarlierSessionAskedForIsForgotten) {
    const GameRun run{"level 1 lost by an early tap", "Level1", {tap(2.5)}, 4, flagSet("GameOver")};
    const std::vector<json> alone = traceAlone(run);
    auto askForAWatch = [] {
        Options o;
        o.headless = true;
        o.scene = "Level1";
        GameSession earlier(o);
        // In the session's last frame: its scene never loads.
        progress::startWatch(earlier.engine(), progress::Watch::Solution, "Level1",
                             progress::solutionRecording("Level1", {3.0583f}, 1080, 1920));
    };
    askForAWatch();
    ASSERT_TRUE(progress::watching().on());
    {
        Options o;
        o.headless = true;
        o.scene = "Level1";
        GameSession session(o);
        EXPECT_FALSE(progress::watching().on());
    }
    askForAWatch();
    const std::vector<json> here = traceHere(run);
    for (size_t i = 0; i < std::min(here.size(), alone.size()); ++i)
        ASSERT_EQ(here[i], alone[i]) << "event " << i;
    EXPECT_EQ(here.size(), alone.size());
}

// The level bot's games: the next one is not decided before it starts, and its taps win or lose
// it in the frame the program's own trace names.
TEST(FreshSessions, LevelGamesOneAfterAnotherStartUndecidedAndEndAsAlone) {
    struct Play {
        int level;
        std::vector<int> taps;  // frames
        const char* flag;       // how it ends
    };
    const Play plays[] = {
        {1, {bot::tapFrame(3.0583), bot::tapFrame(3.8083)}, "GameWin"},
        {1, {bot::tapFrame(2.5)}, "GameOver"},
        {3, {bot::tapFrame(3.9083), bot::tapFrame(5.4583), bot::tapFrame(5.9583)}, "GameWin"},
        {3, {bot::tapFrame(2.5)}, "GameOver"},
        {1, {bot::tapFrame(3.0583), bot::tapFrame(3.8083)}, "GameWin"}};
    for (const Play& p : plays) {
        const std::string what = "level " + std::to_string(p.level) + " ending in " + p.flag;
        GameRun alone{what.c_str(), "", {}, 8};
        const std::string scene = "Level" + std::to_string(p.level);
        alone.scene = scene.c_str();
        for (int f : p.taps) alone.taps.push_back(tap(bot::tapTime(f)));
        const int expected = frameOf(traceAlone(alone), flagSet(p.flag));
        ASSERT_GT(expected, 0) << what;

        bot::LevelSource source;
        source.level = p.level;
        bot::LevelGame game(source);
        EXPECT_FALSE(game.won() || game.lost()) << what << ": decided before its first frame";
        for (int f : p.taps) game.tapAt(f);
        while (!game.won() && !game.lost() && game.frame() < 600) game.step();
        EXPECT_EQ(game.frame(), expected) << what;
        EXPECT_EQ(std::string(p.flag) == "GameWin", game.won()) << what;
    }
}
