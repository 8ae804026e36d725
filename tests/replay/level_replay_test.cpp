// Every level's proof, measured: the winning plan stored in its description is played from the
// start through the game's own path (the session of `game --headless --level N`, taps on the play
// area as a finger gives them), started fresh and reached through Next. Each tap must have room
// on both sides of it, the others kept, and the taps must win moved together: every tap 0.05 s
// early, on time or late, in every combination, both ways (the joint window a person needs). The
// everyday suite plays each plan both ways; this check measures the room around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "joint_window.h"
#include "level_game.h"
#include "level_store.h"
#include "plan_check.h"

namespace {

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

TEST_P(LevelReplay, StoredPlanWinsWithEveryTapMovedTogether) {
    const bot::LevelStore files(sourceFolders());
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

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, testing::ValuesIn(levelNumbers()),
                         [](const testing::TestParamInfo<int>& c) {
                             return "Level" + std::to_string(c.param);
                         });

}  // namespace
