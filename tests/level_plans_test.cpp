// Every level's stored plan, in the everyday suite: its proof matches the level and its taps (so
// a tap edited by hand fails here), and it wins played through the game's own path (the session
// of `game --headless --level N`, taps on the play area as a finger gives them) both ways a player
// meets the level: started fresh, and reached through the win panel's Next of the level before.
// One test per level, so CTest runs them side by side; the long "replay" check measures the plans'
// windows too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_game.h"
#include "level_store.h"
#include "plan_check.h"
#include "test_support.h"

namespace {

constexpr int kAfterWinFrames = 180;  // longer than a bullet lives: nothing in flight may lose it

bot::LevelFolders committedFolders() {
    const std::string root = std::string(TEST_SCENES) + "/../..";
    bot::LevelFolders f;
    f.descriptions = root + "/tools/levels";
    f.assets = root + "/assets";
    f.scenes = f.assets + "/Scenes";
    return f;
}

std::vector<int> committedLevels() {
    return bot::LevelStore(committedFolders()).numbers();
}

class LevelPlan : public testing::TestWithParam<int> {};

TEST_P(LevelPlan, IsProvenAndWinsStartedFreshAndReachedThroughNext) {
    const bot::LevelStore files(committedFolders());
    const bot::LevelFile level = files.read(GetParam());
    const auto& plan = level.description.plan;
    ASSERT_TRUE(plan.has_value()) << level.path << " holds no plan";
    ASSERT_TRUE(levels::planIsCurrent(level.description))
        << level.path << ": the level or its taps changed since its plan was proven; run "
        << "level_bot --level " << GetParam() << " --write";
    std::vector<int> taps;
    for (double t : plan->taps) taps.push_back(bot::tapFrame(t));

    bot::LevelSource source;
    source.level = GetParam();
    source.assetFolders = files.gameAssets();
    bot::LevelGame game(source);
    for (bot::Phase phase : bot::kPhases) {
        SCOPED_TRACE(bot::phaseName(phase));
        const bot::PlanResult played = bot::playPlan(game, phase, taps, kAfterWinFrames);
        EXPECT_TRUE(played.won) << played.failure;
        EXPECT_EQ(played.fired, static_cast<int>(taps.size())) << "every tap fired a shot";
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, LevelPlan, testing::ValuesIn(committedLevels()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

}  // namespace
