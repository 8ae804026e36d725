// The first ten levels played through the real program's command line: each is won by the plan
// stored in its description (found by level_bot; every level's plan is replayed, with its
// windows, by the long "replay" check), and lost by badly timed taps that show a rule.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "level_tool/description.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

struct Outcome {
    int status = -1;
    json report;
    int shots = 0;           // shots the trace saw fired
    int lastShotFrame = 0;   // the frame of the last shot
    int crushFrame = 0;      // the frame of the last crush sound
    int lossFrame = 0;       // the frame GameOver was set in (0: never)
    bool wallDeath = false;  // a bullet died on a line (its "BulletOlum" effect)
};

// Runs level `number` headless with taps at the given real times, until two seconds after the last.
Outcome play(int number, const std::vector<double>& taps) {
    TempDir dir;
    std::string command =
        std::string(GAME_BINARY) + " --headless --level " + std::to_string(number) + " --seconds " +
        std::to_string(taps.back() + 2.0) + " --report --trace " + dir.file("trace.jsonl");
    for (double t : taps) command += " --tap " + std::to_string(t);
    command += " > " + dir.file("report.json");
    Outcome out;
    const int raw = std::system(command.c_str());
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const std::string text = readFile(dir.file("report.json"));
    if (!text.empty()) out.report = json::parse(text);
    std::ifstream trace(dir.file("trace.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        const json e = json::parse(line, nullptr, false);
        if (!e.is_object()) continue;
        const std::string event = e.value("event", "");
        if (event == "sound" && e.value("clip", "") == "Music/shoot") {
            ++out.shots;
            out.lastShotFrame = e["frame"];
        }
        if (event == "sound" && e.value("clip", "") == "Music/crush2") out.crushFrame = e["frame"];
        if (event == "flag" && e.value("name", "") == "GameOver" && e.value("value", false) &&
            !out.lossFrame)
            out.lossFrame = e["frame"];
        out.wallDeath =
            out.wallDeath || (event == "spawn" && e.value("template", "") == "BulletOlum");
    }
    return out;
}

// The winning taps stored in level `number`'s description.
std::vector<double> storedPlan(int number) {
    const std::string file =
        std::string(SOURCE_FOLDER) + "/tools/levels/Level" + std::to_string(number) + ".json";
    const levels::Description d = levels::readDescription(file, {});
    return d.plan ? d.plan->taps : std::vector<double>{};
}

constexpr int kFirstLevels = 10;

// Losing plans that show a rule in a real level (tap times in seconds from the level's start).
struct LosingPlan {
    const char* rule;
    int number;
    std::vector<double> taps;
    bool onALine;      // the bullet dies on a line (after the wall's grace)
    bool fromContact;  // lossAfter counts from the contact's crush sound, else from the last shot
    int lossAfter;     // frames to GameOver
};

const std::vector<LosingPlan> kLosingPlans = {
    {"a line is lethal once the wall's grace of 0.05 s is over", 2, {3.0}, true, false, 4},
    {"a wall ball is lethal in the step it is touched", 2, {3.8}, false, true, 0},
    {"five crushes that never open the way out lose once the shots are spent (1.3 s later)",
     1,
     {1.38, 3.61, 5.83, 8.05, 10.27},
     false,
     false,
     78},
};

}  // namespace

TEST(Levels, EachOfTheFirstTenIsWonByItsStoredPlan) {
    for (int number = 1; number <= kFirstLevels; ++number) {
        SCOPED_TRACE("Level" + std::to_string(number));
        const std::vector<double> wins = storedPlan(number);
        ASSERT_FALSE(wins.empty()) << "the description holds a plan";
        const Outcome run = play(number, wins);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.report["scene"], "Level" + std::to_string(number));
        EXPECT_EQ(run.report["flags"]["GameWin"], true);
        EXPECT_EQ(run.report["flags"]["GameOver"], false);
        EXPECT_EQ(run.shots, static_cast<int>(wins.size())) << "every tap fired";
        EXPECT_EQ(run.report["prefs"][std::to_string(number) + "Done"], 1);
    }
}

TEST(Levels, LosingPlansShowTheRules) {
    for (const LosingPlan& c : kLosingPlans) {
        SCOPED_TRACE(std::string("Level") + std::to_string(c.number) + ": " + c.rule);
        const Outcome run = play(c.number, c.taps);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.report["flags"]["GameOver"], true);
        EXPECT_EQ(run.report["flags"]["GameWin"], false);
        EXPECT_EQ(run.shots, static_cast<int>(c.taps.size())) << "every tap fired";
        EXPECT_EQ(run.wallDeath, c.onALine);
        const int from = c.fromContact ? run.crushFrame : run.lastShotFrame;
        EXPECT_EQ(run.lossFrame - from, c.lossAfter);
        EXPECT_FALSE(run.report["prefs"].contains(std::to_string(c.number) + "Done"));
    }
}
