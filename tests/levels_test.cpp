// The first ten levels played through the real program by scripted taps: a series of taps that
// wins each (found by trying taps frame by frame against the headless game), and one badly timed
// tap that loses it. A change to a level or to the pieces' rules that breaks a win shows here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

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

struct LevelCase {
    int number;
    std::vector<double> wins;  // tap times that win
    double loses;              // one tap that runs into a wall
};

// Tap times in seconds from the start (the level takes taps from 0.6 s on).
const std::vector<LevelCase> kLevels = {
    {1, {0.9583, 1.1583}, 0.6583},
    {2, {1.2917, 1.4917}, 0.6583},
    {3, {1.1917, 1.3917, 1.5917}, 0.6583},
    {4, {1.1583, 1.3583}, 0.6583},
    {5, {1.3917, 2.6917, 2.8917}, 0.6583},
    {6, {0.6583, 0.8917, 1.0917}, 1.5917},
    {7, {0.7583, 0.9583, 1.1583, 1.3583, 1.5583}, 0.6583},
    {8, {1.0583, 1.7583, 1.9583}, 0.6583},
    {9, {0.6583, 0.8583, 1.0583, 1.2583}, 1.2417},
    {10, {1.1917, 2.525, 2.725}, 0.6583},
};

}  // namespace

TEST(Levels, EachOfTheFirstTenIsWonByItsTaps) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE("Level" + std::to_string(c.number));
        const Outcome run = play(c.number, c.wins);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.report["scene"], "Level" + std::to_string(c.number));
        EXPECT_EQ(run.report["flags"]["GameWin"], true);
        EXPECT_EQ(run.report["flags"]["GameOver"], false);
        EXPECT_EQ(run.shots, static_cast<int>(c.wins.size())) << "every tap fired";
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
