// What a player notices at a glance, checked in process: why a level was lost, what leaves the
// screen at the end of a level, what the pause panel dims, and what draws over what.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "level/level_timers.h"
#include "play_support.h"
#include "shot_support.h"
#include "test_support.h"

using namespace testing_support;

namespace {

using Play = ScenePlay;

}  // namespace

// The highest screen row (pixels from the top) that the outer ring's edge reaches.
float ringTopOnScreen(eng::Engine& e) {
    const eng::Camera& camera = *e.find("Main Camera")->getComponent<eng::Camera>();
    float top = 1e9f;
    for (eng::GameObject* ring : e.findWithTag("SonHalka"))
        if (auto* edge = ring->getComponent<eng::EdgeCollider>())
            for (eng::Vec2 p : edge->points) {
                const eng::Vec2 w = ring->localToWorld().apply(p);
                top = std::min(top, camera.worldToScreen({w.x, w.y, 0}).y);
            }
    return top;
}

TEST(LossReason, TheLossPanelSaysWhyAboveThePlayField) {
    struct Case {
        const char* name;
        const char* scene;
        std::vector<double> taps;
        float timeLimit;  // 0: none
        const char* lang;
        const char* reason;
    };
    const Case cases[] = {
        {"a line", "level_walled.json", {1.0}, 0, "en", "Hit a wall"},
        {"a wall ball", "Level2", {3.8}, 0, "en", "Hit a wall"},
        {"no shots", "level_noshots.json", {}, 0, "en", "Out of shots"},
        {"the time limit", "level_ballthenwall.json", {}, 1.0f, "en", "Time is up"},
        {"a line, in Turkish",
         "level_walled.json",
         {1.0},
         0,
         "tr",
         "Duvara \xC3\xA7\x61rpt\xC4\xB1n"},
        {"the time limit, in Turkish",
         "level_ballthenwall.json",
         {},
         1.0f,
         "tr",
         "S\xC3\xBCre doldu"},
    };
    for (const Case& c : cases) {
        Play play(c.scene, c.taps, c.lang);
        if (c.timeLimit > 0)
            play.engine().createObject("Limit")->addComponent<GameOverAfterSec>()->Seconds =
                c.timeLimit;
        play.run(std::max(3.0, c.taps.empty() ? 0.0 : c.taps.back() + 1.0));
        ASSERT_TRUE(GameManager::GameOver) << c.name;
        eng::GameObject* reason = play.engine().find("LosePanel/Reason");
        ASSERT_NE(reason, nullptr) << c.name << ": the loss panel shows";
        EXPECT_EQ(reason->getComponent<eng::Text>()->text(), c.reason) << c.name;
        // In the clear band above the ring, where the balls gliding to the centre never go.
        const eng::Rect text = eng::screenRect(*reason);
        EXPECT_LE(text.y + text.height, ringTopOnScreen(play.engine())) << c.name;
        EXPECT_GE(text.y, 0) << c.name;
    }
}

TEST(LossReason, TheFirstCauseStandsWhenAnotherFollows) {
    // The wall is met with the last shot; running out of shots follows and changes nothing.
    Play play("level_walled.json", {1.0});
    play.run(1.2);
    ASSERT_TRUE(GameManager::GameOver);
    GameManager::_hak = 0;
    play.run(2.0);
    EXPECT_EQ(play.engine().find("LosePanel/Reason")->getComponent<eng::Text>()->text(),
              "Hit a wall");
}

TEST(EndOfLevel, TheAimIconAndTheTutorialGuideGoWithTheCounterAndTheLabel) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        bool won;
    };
    // Level 1: won by two taps, lost by a badly timed one.
    for (const Case& c : {Case{"won", {1.0, 1.5}, true}, Case{"lost", {2.5}, false}}) {
        Play play("Level1", c.taps);
        play.run(0.63);
        ASSERT_TRUE(play.engine().find("AimIcon")) << c.name << ": shown while playing";
        ASSERT_TRUE(play.engine().find("Guides/Crush")) << c.name;
        play.run(2.0);
        ASSERT_EQ(GameManager::GameWin, c.won) << c.name;
        ASSERT_EQ(GameManager::GameOver, !c.won) << c.name;
        EXPECT_FALSE(play.engine().find("LevelText")) << c.name;
        EXPECT_FALSE(play.any("HakText")->getComponent<eng::Text>()->enabled()) << c.name;
        EXPECT_FALSE(play.engine().find("AimIcon")) << c.name;
        EXPECT_FALSE(play.engine().find("Guides")) << c.name << ": no guide left under the panel";
    }
}

TEST(PausePanel, DimsTheTutorialGuidesWithEverythingElse) {
    Shot shot("Level2", {1080, 1920});
    shot.run(1.0);
    eng::GameObject* guide = shot.engine().find("Guides/Crush");
    ASSERT_NE(guide, nullptr);
    // The box is measured once, while playing, so both pictures are read over the same pixels.
    const eng::Rect box = eng::screenRect(*guide);
    // The brightest pixel of the guide's letters, before and during the pause.
    auto brightest = [&](const Frame& f) {
        // The three channels are added up, so black is 0 and full white is 3 * 255 = 765.
        int best = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
                best = std::max(best, f.channel(x, y, 0) + f.channel(x, y, 1) + f.channel(x, y, 2));
        return best;
    };
    const int playing = brightest(shot.draw());
    shot.engine().find("UI")->getComponent<UiManager>()->PauseGame();
    // One frame after the pause call lets the panel appear before the picture is drawn.
    shot.run(kFrame);
    shot.save("Paused_Level2");
    const int paused = brightest(shot.draw());
    EXPECT_GT(playing, 600) << "white letters";
    // With letters at the full 765 the limit is 573, so a guide drawn on top of the dimmer, and so
    // unchanged, would fail.
    EXPECT_LT(paused, playing * 3 / 4) << "the pause panel's dimmer lies over the guide";
}

TEST(DrawingOrder, BallsDrawOverTheLinesThatJoinThem) {
    Shot shot("Level7", {1080, 1920});
    shot.run(1.0);
    eng::Engine& e = shot.engine();
    const eng::Camera& camera = *eng::mainCamera(e);
    // Each joined ball's centre shows the ball, whatever lines run through it: drawn with and
    // without the lines it looks the same.
    std::vector<eng::LineRenderer*> lines = e.componentsOfType<eng::LineRenderer>();
    ASSERT_FALSE(lines.empty());
    switchAll<eng::Canvas>(e, false);
    const Frame with = shot.draw();
    for (auto* l : lines) l->setEnabled(false);
    const Frame without = shot.draw();
    int checked = 0;
    for (eng::GameObject* ball : e.findWithTag("Gecerli")) {
        const eng::Vec2 p = camera.worldToScreen(ball->position());
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(with.channel(x, y, c) - without.channel(x, y, c)));
        EXPECT_LE(d, 2) << ball->path();
        ++checked;
    }
    EXPECT_GT(checked, 10);
}
