// The keys of every page: Escape goes back (the level select to the main page, the main page out
// of the game), Enter and Space go on from the win and loss panels, and a level pauses when the
// window loses the player's attention.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/ui/key_input.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct Pages {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<TraceLog> trace;
    explicit Pages(const std::string& scene) {
        Options o;
        o.headless = true;
        o.scene = scene;
        o.lang = "en";
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
    }
    eng::Engine& engine() { return session->engine(); }
    eng::KeyInput& keys() { return *engine().system<eng::KeyInput>(); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) session->frame();
    }
    void press(eng::Key key) {
        keys().press(key);
        run(2 * kFrame);  // the scene a press loads comes in at the frame after it
    }
    // Loads of the scene since the run began (its first scene not counted).
    size_t sceneLoads(const std::string& name) const {
        size_t n = 0;
        for (auto& e : trace->of("scene")) n += e["name"] == name;
        return n;
    }
};

}  // namespace

TEST(Keys, EscapeOnTheLevelSelectGoesToTheMainPage) {
    Pages r("LevelSelect");
    r.run(0.5);
    r.press(eng::Key::Escape);
    EXPECT_EQ(r.engine().sceneName(), "AnaSayfa");
}

TEST(Keys, EscapeOnTheMainPageEndsTheGame) {
    Pages r("AnaSayfa");
    r.run(0.5);
    EXPECT_FALSE(r.engine().quitRequested());
    r.press(eng::Key::Enter);
    r.press(eng::Key::Space);
    EXPECT_FALSE(r.engine().quitRequested()) << "only Escape quits";
    r.press(eng::Key::Escape);
    EXPECT_TRUE(r.engine().quitRequested());
    // A run asked to quit ends there.
    const int frame = r.engine().frameCount();
    r.session->runToEnd();
    EXPECT_EQ(r.engine().frameCount(), frame);
}

TEST(Keys, EnterOrSpaceGoOnFromTheWinAndLossPanels) {
    struct Case {
        const char* name;
        bool won;
        eng::Key key;
        const char* then;  // the scene loaded
    };
    const Case cases[] = {{"won, Enter", true, eng::Key::Enter, "Level8"},
                          {"won, Space", true, eng::Key::Space, "Level8"},
                          {"lost, Enter", false, eng::Key::Enter, "Level7"},
                          {"lost, Space", false, eng::Key::Space, "Level7"}};
    for (const Case& c : cases) {
        Pages r("Level7");
        r.run(1.0);
        if (c.won)
            GameManager::GameWin = true;
        else
            loseLevel(LossCause::Wall);
        r.run(0.2);
        r.press(c.key);
        EXPECT_EQ(r.sceneLoads(c.then), 0u)
            << c.name << ": a press as the panel comes up is ignored";
        r.run(0.5);
        r.press(c.key);
        EXPECT_EQ(r.sceneLoads(c.then), 1u) << c.name;
        EXPECT_EQ(r.engine().sceneName(), c.then) << c.name;
    }
}

TEST(Keys, ALevelPausesWhenTheWindowLosesThePlayersAttention) {
    struct Case {
        const char* name;
        double at;  // seconds into the level
        bool won;   // the level is won first
        bool pauses;
    };
    for (const Case c : {Case{"playing", 1.0, false, true}, Case{"starting up", 0.2, false, true},
                         Case{"after a win", 1.0, true, false}}) {
        Pages r("Level7");
        r.run(c.at);
        if (c.won) {
            GameManager::GameWin = true;
            r.run(0.1);
        }
        r.keys().loseFocus();
        r.run(kFrame);
        EXPECT_EQ(r.engine().find("PausePanel") != nullptr, c.pauses) << c.name;
        EXPECT_EQ(r.engine().timeScale() == 0, c.pauses) << c.name;
        if (!c.pauses) continue;
        r.keys().loseFocus();  // losing it again while paused keeps the pause
        r.run(kFrame);
        EXPECT_TRUE(r.engine().find("PausePanel")) << c.name;
        r.press(eng::Key::Escape);
        EXPECT_EQ(r.engine().timeScale(), 1) << c.name << ": Escape resumes";
    }
}
