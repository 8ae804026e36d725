// The first moment of a level, as an eager player meets it: a tap before play begins fires
// nothing but gets a "not yet" cue in the trace; the launcher shows a "ready" cue in the first
// frame whose tap fires; and on the first three levels no single tap in the first 1.5 s of play
// loses on a wall (every frame of that window tried, each in a run of its own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner.h"
#include "branching.h"
#include "level/game_manager.h"
#include "level_game.h"
#include "play_support.h"
#include "shot.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// A level run headless for `seconds` with taps at these real times, its trace collected.
struct LevelRun : ScenePlay {
    LevelRun(const std::string& level, const std::vector<double>& taps, double seconds)
        : ScenePlay(level, taps) {
        run(seconds);
    }
    int shots() const { return static_cast<int>(sounds("Music/shoot").size()); }
};

}  // namespace

TEST(FirstTaps, ATapBeforePlayBeginsGetsANotYetCueAndFiresNothing) {
    struct Case {
        const char* name;
        const char* level;
        std::vector<double> taps;
        int cues;   // "NotYet" spawned
        int fired;  // shots
    };
    const Case cases[] = {
        {"one early tap", "Level1", {0.3}, 1, 0},
        {"two early taps apart", "Level1", {0.1, 0.45}, 2, 0},
        {"a burst of early taps gets one cue", "Level1", {0.3, 0.34, 0.38}, 1, 0},
        {"an early tap, then one in play", "Level1", {0.3, 0.8}, 1, 1},
        {"a tap in play", "Level1", {0.8}, 0, 1},
        {"a tap after the level is lost", "level_walled.json", {1.0, 2.0}, 0, 1},
    };
    for (const Case& c : cases) {
        LevelRun run(c.level, c.taps, 2.5);
        EXPECT_EQ(run.spawned("NotYet").size(), static_cast<size_t>(c.cues)) << c.name;
        EXPECT_EQ(run.shots(), c.fired) << c.name;
        for (auto& cue : run.spawned("NotYet"))
            EXPECT_LT(cue["gt"].get<double>(), 0.6) << c.name << ": only before play begins";
    }
}

TEST(FirstTaps, TheLauncherShowsItIsReadyInTheFirstFrameWhoseTapFires) {
    // One session at a time: the sound service is one for the whole program.
    int readyFrame = 0;
    {
        LevelRun idle("Level1", {}, 1.5);
        const auto ready = idle.spawned("LauncherReady");
        ASSERT_EQ(ready.size(), 1u) << "once per level";
        readyFrame = ready[0]["frame"];
    }
    {
        LevelRun onTime("Level1", {bot::tapTime(readyFrame)}, 1.0);
        EXPECT_EQ(onTime.shots(), 1) << "a tap in that frame fires";
        EXPECT_TRUE(onTime.spawned("NotYet").empty());
    }
    LevelRun early("Level1", {bot::tapTime(readyFrame - 1)}, 1.0);
    EXPECT_EQ(early.shots(), 0) << "one a frame earlier does not";
    EXPECT_EQ(early.spawned("NotYet").size(), 1u);
}

class FirstTapsSweep : public testing::TestWithParam<int> {};

// Every frame of the first 1.5 s of play, each tap played out in a copy of the level at that
// frame (as the level bot tries its taps): none loses.
TEST_P(FirstTapsSweep, NoSingleTapInTheFirstSecondAndAHalfOfPlayLoses) {
    constexpr int kFrames = 90;  // 1.5 s
    const int first = bot::kFirstPlayableFrame;
    bot::SharedRecords<bot::ShotResult> results(kFrames + 1);
    bot::LevelGame game({GetParam(), {}, 0, {}, {}});
    for (int i = 0; i <= kFrames; ++i) {
        game.stepTo(first + i - 1);
        bot::inCopy([&] {
            results[static_cast<size_t>(i)] = bot::playShot(game, first + i).result;
            return 0;
        });
    }
    std::string losing;
    int fired = 0;
    for (int i = 0; i <= kFrames; ++i) {
        fired += results[static_cast<size_t>(i)] != bot::ShotResult::NotFired;
        if (results[static_cast<size_t>(i)] == bot::ShotResult::Lost)
            losing.append(" ").append(std::to_string(first + i));
    }
    EXPECT_GE(fired, kFrames) << "the taps fire";
    EXPECT_TRUE(losing.empty()) << "Level" << GetParam() << " is lost by a tap in frame" << losing;
}

INSTANTIATE_TEST_SUITE_P(Levels, FirstTapsSweep, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });
