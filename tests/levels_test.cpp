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

// The plans the tests share (tests/level_plans.json), read once.
const std::vector<LevelCase>& levels() {
    static const std::vector<LevelCase> table = [] {
        std::vector<LevelCase> out;
        std::ifstream in(std::string(TEST_SCENES) + "/../level_plans.json");
        const json doc = json::parse(in, nullptr, false);
        if (!doc.is_object()) return out;
        for (const json& level : doc["levels"])
            out.push_back({level["level"], level["wins"].get<std::vector<double>>(), level["loses"]});
        return out;
    }();
    return table;
}

}  // namespace

TEST(Levels, EachOfTheFirstTenIsWonByItsTaps) {
    ASSERT_EQ(levels().size(), 10u) << "tests/level_plans.json holds a plan for each of the first ten";
    for (const LevelCase& c : levels()) {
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
    ASSERT_EQ(levels().size(), 10u);
    for (const LevelCase& c : levels()) {
        SCOPED_TRACE("Level" + std::to_string(c.number));
        const Outcome run = play(c.number, {c.loses});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.report["flags"]["GameOver"], true);
        EXPECT_EQ(run.report["flags"]["GameWin"], false);
        EXPECT_EQ(run.shots, 1);
        EXPECT_FALSE(run.report["prefs"].contains(std::to_string(c.number) + "Done"));
    }
}
