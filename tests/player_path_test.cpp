// The whole path as a player takes it, headless through the real command line: the splash, the
// main page, the level select page, level 1 won by its stored plan, the next level, a pause, back
// to the main page, and the level select page again showing level 2 open and "1/130".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/runner.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// The player's path: from the splash into level 1, the taps, and, once the last tap has had
// time to win, on to the next level, a pause, the main page and the level select page.
Options pathOptions(const std::vector<double>& taps) {
    std::vector<std::string> presses = {"3.5@Play", "4.5@Level (1)"};
    const double won = (taps.empty() ? 4.5 : taps.back()) + 1.5;
    for (const auto& [after, button] : std::vector<std::pair<double, std::string>>{
             {0, "NextButton"}, {1, "Pause"}, {1.5, "Home"}, {2.5, "Play"}})
        presses.push_back(std::to_string(won + after) + "@" + button);
    std::vector<std::string> args = {"game", "--headless", "--seconds", std::to_string(won + 4)};
    for (const std::string& p : presses) args.insert(args.end(), {"--press", p});
    for (double t : taps) args.insert(args.end(), {"--tap", std::to_string(t)});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Options options;
    EXPECT_EQ(parseOptions(static_cast<int>(argv.size()), argv.data(), options), 0);
    return options;
}

// The real time at which level 1 starts on the player's path: where a run opened on it
// (`--level 1`) stands at time 0.
double levelOneStart() {
    GameSession session(pathOptions({}));
    for (int frame = 1; frame < 1000; ++frame) {
        session.frame();
        if (session.engine().sceneName() == "Level1") return (frame - 1) / 60.0;
    }
    ADD_FAILURE() << "level 1 never opened";
    return 0;
}

}  // namespace

TEST(PlayerPath, FromTheSplashThroughAWinAndBack) {
    // Level 1 is won by its stored plan (tap times from the level's start), its taps moved by the
    // time the level opens.
    std::vector<double> taps = planOf(1);
    const double start = levelOneStart();
    for (double& t : taps) t += start;
    Options options = pathOptions(taps);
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
