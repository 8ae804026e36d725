// Every level's proof, measured: the winning plan stored in its description is played from the
// start through the game's own path (the session of `game --headless --level N`, taps on the play
// area as a finger gives them), started fresh and reached through Next. Each tap must have room
// on both sides of it, the others kept, and the taps must win moved together: every tap 0.05 s
// early, on time or late, in every combination, both ways (the joint window a person needs). The
// everyday suite plays each plan both ways; this check measures the room around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../stored_plans.h"
#include "joint_window.h"
#include "plan_check.h"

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

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay,
                         testing::ValuesIn(bot::LevelStore(kFolders).numbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

}  // namespace
