// Every level's proof: the winning plan stored in its description is played from the start
// through the game's own path (the session of `game --headless --level N`, taps on the play area
// as a finger gives them). It must win with every tap firing and by its last shot, lose nothing
// afterwards, and leave each tap a window of at least 0.1 s in which the whole plan still wins. A
// level edited after its plan was proven fails here too. And every level's "Show me"
// demonstration, the same plan played by itself in a running game, wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/engine.h"
#include "hud/show_me.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "level_game.h"
#include "level_store.h"
#include "plan_check.h"
#include "progress/results.h"
#include "progress/watching.h"

namespace {

constexpr int kFairFrames = 6;        // 0.1 s
constexpr int kAfterWinFrames = 180;  // longer than a bullet lives: nothing in flight may lose it

bot::LevelFolders sourceFolders() {
    bot::LevelFolders f;
    f.descriptions = std::string(SOURCE_ROOT) + "/tools/levels";
    f.assets = std::string(SOURCE_ROOT) + "/assets";
    f.scenes = f.assets + "/Scenes";
    return f;
}

std::vector<int> levelNumbers() {
    return bot::LevelStore(sourceFolders()).numbers();
}

class LevelReplay : public testing::TestWithParam<int> {};

TEST_P(LevelReplay, StoredPlanWinsWithRoomForEveryTap) {
    const bot::LevelStore files(sourceFolders());
    const bot::LevelFile level = files.read(GetParam());
    const auto& plan = level.description.plan;
    ASSERT_TRUE(plan.has_value()) << level.path << " holds no plan";
    ASSERT_EQ(plan->proof, level.description.fingerprint)
        << level.path << " changed since its plan was proven; run level_bot --level " << GetParam()
        << " --write";
    std::vector<int> taps;
    for (double t : plan->taps) taps.push_back(bot::tapFrame(t));

    bot::LevelSource source;
    source.level = GetParam();
    source.assetFolders = files.gameAssets();
    bot::LevelGame game(source);
    const bot::PlanResult played = bot::playPlan(game, taps, kAfterWinFrames);
    // Won as a stored plan: every tap fired a shot, and the win came after the last.
    ASSERT_TRUE(played.won) << played.failure;
    // And won by the last shot, not by one still flying from before it: without it, no win.
    const std::vector<int> allButLast(taps.begin(), taps.end() - 1);
    EXPECT_FALSE(bot::playPlan(game, allButLast).levelWon)
        << "won without its last tap at " << plan->taps.back() << " s";

    const std::vector<bot::TapWindow> windows = bot::measureWindows(game, taps, kFairFrames);
    for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_GE(windows[i].frames(), kFairFrames)
            << "tap " << i + 1 << " at " << plan->taps[i] << " s wins only within "
            << windows[i].seconds() << " s";
}

// "Show me" in a running game: after three losses the loss panel's button plays the stored plan
// from the level's start, and it wins there too (the level loaded inside a session, after a
// loss in slow motion, not at the program's start as the proof above).
class LevelDemonstration : public testing::TestWithParam<int> {};

TEST_P(LevelDemonstration, ShowMeWinsTheLevelInARunningGame) {
    Options options;
    options.headless = true;
    options.scene = "Level" + std::to_string(GetParam());
    options.assetFolders = bot::LevelStore(sourceFolders()).gameAssets();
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

INSTANTIATE_TEST_SUITE_P(Levels, LevelDemonstration, testing::ValuesIn(levelNumbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, testing::ValuesIn(levelNumbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

}  // namespace
