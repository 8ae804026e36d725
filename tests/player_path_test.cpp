// The whole path as a player takes it, headless through the real command line: the splash, the
// main page, the level select page, level 1 won by two taps, the next level, a pause, back to
// the main page, and the level select page again showing level 2 open and "1/130".
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "test_support.h"

using namespace testing_support;

TEST(PlayerPath, FromTheSplashThroughAWinAndBack) {
    // Level 1 loads in frame 272 (after the press on its button at 4.5 s); the two taps come
    // 57 and 69 frames into it, where they win it.
    const char* argv[] = {"game",    "--headless",     "--seconds", "11",
                          "--press", "3.5@Play",       "--press",   "4.5@Level (1)",
                          "--tap",   "5.483",          "--tap",     "5.683",
                          "--press", "7.0@NextButton", "--press",   "8.0@Pause",
                          "--press", "8.5@Home",       "--press",   "9.5@Play"};
    Options options;
    ASSERT_EQ(parseOptions(static_cast<int>(std::size(argv)), const_cast<char**>(argv), options),
              0);
    GameSession session(options);
    TraceLog trace(session.engine());
    session.runToEnd();

    std::vector<std::string> scenes;
    for (auto& e : trace.of("scene")) scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"AnaSayfa", "LevelSelect", "Level1", "Level2",
                                                "AnaSayfa", "LevelSelect"}));
    bool won = false, paused = false;
    for (auto& e : trace.of("flag")) won = won || (e["name"] == "GameWin" && e["value"] == true);
    for (auto& e : trace.of("show")) paused = paused || e["object"] == "PausePanel";
    EXPECT_TRUE(won);
    EXPECT_TRUE(paused);
    EXPECT_EQ(session.engine().timeScale(), 1)
        << "the way back to the main page sets the time scale to 1";

    eng::Engine& e = session.engine();
    EXPECT_EQ(e.sceneName(), "LevelSelect");
    EXPECT_EQ(e.find("Progress")->getComponent<eng::Text>()->text(), "1/130");
    auto button = [&](int level) {
        eng::GameObject* found = nullptr;
        e.forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == "Level (" + std::to_string(level) + ")") found = &o;
        });
        return found->getComponent<eng::Button>();
    };
    EXPECT_TRUE(button(2)->interactable) << "level 2 is open";
    EXPECT_FALSE(button(3)->interactable);
    EXPECT_EQ(e.prefs().getInt("1Done"), 1);
    EXPECT_EQ(e.prefs().getInt("LastLevelNumber"), 1);
}
