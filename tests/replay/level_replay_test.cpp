// Every level's proof, measured: the winning plan stored in its description is played from the
// start through the game's own path (the session of `game --headless --level N`, taps on the play
// area as a finger gives them), started fresh and reached through Next. Each tap must have room
// on both sides of it, the others kept, and the taps must win moved together: every tap 0.05 s
// early, on time or late, in every combination, both ways (the joint window a person needs). The
// everyday suite plays each plan both ways; this check measures the room around it.
// A plan won before its last tap by a shot still flying fails too. And every level's "Show me"
// demonstration, the same plan played by itself in a running game, wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stored_plans.h"
#include "app/runner.h"
#include "engine/core/engine.h"
#include "hud/show_me.h"
#include "joint_window.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "plan_check.h"
#include "progress/results.h"
#include "progress/watching.h"

namespace {

const bot::LevelFolders kFolders = bot::LevelFolders::of(SOURCE_ROOT);

class LevelReplay : public testing::TestWithParam<int> {};

TEST_P(LevelReplay, StoredPlanWinsWithEveryTapMovedTogether) {
    const bot::LevelStore files(kFolders);
    const bot::LevelFile level = files.read(GetParam());
    ASSERT_EQ(stored_plans::unproven(level), "");
    const std::vector<int> taps = bot::planFrames(level);
    const auto& plan = level.description.plan;
    bot::LevelGame game(stored_plans::sourceOf(files, GetParam()));
    // Won by the last shot, not by one still flying from before it: without it, no win.
    const std::vector<int> allButLast(taps.begin(), taps.end() - 1);
    EXPECT_FALSE(bot::playPlan(game, bot::Phase::Fresh, allButLast).levelWon)
        << "won without its last tap at " << plan->taps.back() << " s";
    const std::vector<bot::TapWindow> windows = bot::measureWindows(game, taps, bot::kFairShift);
    for (size_t i = 0; i < windows.size(); ++i) {
        EXPECT_LE(windows[i].early, -bot::kFairShift)
            << "tap " << i + 1 << " at " << plan->taps[i] << " s is near the early edge";
        EXPECT_GE(windows[i].late, bot::kFairShift)
            << "tap " << i + 1 << " at " << plan->taps[i] << " s is near the late edge";
    }
    const bot::JointWindow joint = bot::measureJointWindow(game, taps, bot::kFairShift);
    EXPECT_GE(joint.frames, bot::kFairShift)
        << "the taps win moved together only within ±" << joint.seconds() << " s";
}

// "Show me" in a running game: after three losses the loss panel's button plays the stored plan
// from the level's start, and it wins there too (the level loaded inside a session, after a
// loss in slow motion, not at the program's start as the proof above).
class LevelDemonstration : public testing::TestWithParam<int> {};

TEST_P(LevelDemonstration, ShowMeWinsTheLevelInARunningGame) {
    Options options;
    options.headless = true;
    options.scene = "Level" + std::to_string(GetParam());
    options.assetFolders = bot::LevelStore(kFolders).gameAssets();
    GameSession session(options);
    eng::Engine& e = session.engine();
    progress::LevelResult lost;
    lost.attempts = lost.lossStreak = progress::kLossesBeforeHelp - 1;
    progress::Results(e).put(std::to_string(GetParam()), lost);
    for (int i = 0; i < 60; ++i) session.frame();
    loseLevel(LossCause::Wall);
    eng::GameObject* button = nullptr;
    for (int i = 0; i < 60 && !(button && button->activeInHierarchy()); ++i) {
        session.frame();
        button = e.find("ShowMe");
    }
    ASSERT_TRUE(button && button->activeInHierarchy()) << "offered after the third loss";
    e.find("UI")->getComponent<ShowMeOffer>()->ShowMe();
    bool won = false, watching = true;
    for (int i = 0; i < 60 * 60 && watching; ++i) {
        session.frame();
        watching = progress::watching().on();
        won = won || (watching && GameManager::GameWin && !GameManager::GameOver);
    }
    EXPECT_FALSE(watching) << "the demonstration ends";
    EXPECT_TRUE(won) << "the level's solution wins it";
    EXPECT_EQ(e.prefs().getInt(std::to_string(GetParam()) + "Done"), 0) << "for the player";
    EXPECT_EQ(e.sceneName(), options.scene) << "and the level starts again";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelDemonstration,
                         testing::ValuesIn(bot::LevelStore(kFolders).numbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay,
                         testing::ValuesIn(bot::LevelStore(kFolders).numbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

}  // namespace
