// Every level's stored plan, in the everyday suite: its proof matches the level and its taps (so
// a tap edited by hand fails here), and it wins played through the game's own path (the session
// of `game --headless --level N`, taps on the play area as a finger gives them) both ways a player
// meets the level: started fresh, and reached through the win panel's Next of the level before.
// One test per level, so CTest runs them side by side; the long "replay" check measures the plans'
// windows too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan_check.h"
#include "stored_plans.h"

namespace {

constexpr int kAfterWinFrames = 180;  // longer than a bullet lives: nothing in flight may lose it

const bot::LevelFolders kFolders = bot::LevelFolders::of(SOURCE_FOLDER);

class LevelPlan : public testing::TestWithParam<int> {};

TEST_P(LevelPlan, IsProvenAndWinsStartedFreshAndReachedThroughNext) {
    const bot::LevelStore files(kFolders);
    const bot::LevelFile level = files.read(GetParam());
    ASSERT_EQ(stored_plans::unproven(level), "");
    const std::vector<int> taps = bot::planFrames(level);
    bot::LevelGame game(stored_plans::sourceOf(files, GetParam()));
    for (bot::Phase phase : bot::kPhases) {
        SCOPED_TRACE(bot::phaseName(phase));
        const bot::PlanResult played = bot::playPlan(game, phase, taps, kAfterWinFrames);
        EXPECT_TRUE(played.won) << played.failure;
        EXPECT_EQ(played.fired, static_cast<int>(taps.size())) << "every tap fired a shot";
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, LevelPlan,
                         testing::ValuesIn(bot::LevelStore(kFolders).numbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

}  // namespace
