// The first ten levels played through the real program's command line: each is won by the plan
// stored in its description (found by level_bot; every level's plan is replayed, with its
// windows, by the long "replay" check), and lost by badly timed taps that show a rule.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "level_description.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

struct Outcome {
    int status = -1;
    json report;
    int shots = 0;  // shots the trace saw fired
};

// Runs level `number` headless with taps at the given real times, until a second after the last.
Outcome play(int number, const std::vector<double>& taps) {
    TempDir dir;
    std::string command = std::string(GAME_BINARY) + " --headless --level " + std::to_string(number) +
                          " --seconds " + std::to_string(taps.back() + 2.0) + " --report --trace " + dir.file("trace.jsonl");
    for (double t : taps) command += " --tap " + std::to_string(t);
    command += " > " + dir.file("report.json");
    Outcome out;
    const int raw = std::system(command.c_str());
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream report(dir.file("report.json"));
    std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    if (!text.empty()) out.report = json::parse(text);
    std::ifstream trace(dir.file("trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        const json e = json::parse(line, nullptr, false);
        out.shots += e.is_object() && e.value("event", "") == "sound" && e.value("clip", "") == "Music/shoot";
    }
    return out;
}

// The winning taps stored in level `number`'s description.
std::vector<double> storedPlan(int number) {
    const std::string file = std::string(TEST_SCENES) + "/../../tools/levels/Level" + std::to_string(number) + ".json";
    const levels::Description d = levels::readDescription(file, {});
    return d.plan ? d.plan->taps : std::vector<double>{};
}

struct LevelCase {
    int number;
    double loses;  // one tap that runs into a wall
};

// Tap times in seconds from the start (the level takes taps from 0.6 s on).
const std::vector<LevelCase> kLevels = {
    {1, 0.6583}, {2, 0.6583}, {3, 0.6583}, {4, 0.6583}, {5, 0.6583},
    {6, 1.5917}, {7, 0.6583}, {8, 0.6583}, {9, 1.2417}, {10, 0.6583},
};

}  // namespace

TEST(Levels, EachOfTheFirstTenIsWonByItsStoredPlan) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("Level" + std::to_string(c.number));
        const std::vector<double> wins = storedPlan(c.number);
        ASSERT_FALSE(wins.empty()) << "the description holds a plan";
        const Outcome run = play(c.number, wins);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.report["scene"], "Level" + std::to_string(c.number));
        EXPECT_EQ(run.report["flags"]["GameWin"], true);
        EXPECT_EQ(run.report["flags"]["GameOver"], false);
        EXPECT_EQ(run.shots, static_cast<int>(wins.size())) << "every tap fired";
        EXPECT_EQ(run.report["prefs"][std::to_string(c.number) + "Done"], 1);
    }
}

TEST(Levels, EachOfTheFirstTenIsLostByABadlyTimedTap) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("Level" + std::to_string(c.number));
        const Outcome run = play(c.number, {c.loses});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.report["flags"]["GameOver"], true);
        EXPECT_EQ(run.report["flags"]["GameWin"], false);
        EXPECT_EQ(run.shots, 1);
        EXPECT_FALSE(run.report["prefs"].contains(std::to_string(c.number) + "Done"));
    }
}
