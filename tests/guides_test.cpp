// The tutorial guides: their localized texts and box sizes, the first level's guide that follows
// the shots left and the win, and the guide that moves on when a watched ball leaves.
#include "hud/guides.h"

#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Opens a small fixture level in which a test builds a guide by hand: it adds the guide component,
// creates the texts or objects the guide refers to, assigns them to its fields, and only then runs
// a frame. That order matters, because the guide does its first work in that frame and needs its
// fields filled by then.
struct GuideLevel {
    std::unique_ptr<GameSession> session;
    explicit GuideLevel(const std::string& lang = "en", int w = 1080, int h = 1920,
                        int shots = -1) {
        Options o;
        o.headless = true;
        o.lang = lang;
        o.width = w;
        o.height = h;
        o.sceneFile = fixtureFolder() + "/level_ballthenwall.json";
        session = std::make_unique<GameSession>(o);
        // Written before any frame has run, so the level starts with this many shots. The default
        // of -1 leaves the scene's own number.
        if (shots >= 0)
            session->engine().find("GameManager")->getComponent<GameManager>()->VurusHakki = shots;
    }
    eng::Engine& engine() { return session->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    // A text on the level's canvas.
    eng::Text* text(const std::string& name) {
        eng::GameObject* o = engine().createObject(name, engine().find("Canvas"));
        o->rect = eng::RectTransform{};
        // A size unlike the fixed 272 by 31 box, so that a test can tell whether the guide resized
        // the text.
        o->rect->size = {500, 60};
        return o->addComponent<eng::Text>();
    }
    eng::GameObject* object(const std::string& name) {
        return engine().createObject(name, engine().find("Canvas"));
    }
};

}  // namespace

TEST(Guides, FirstLevelTextsInBothLanguages) {
    struct Case {
        const char* lang;
        const char* crush;
        const char* lines;
        const char* out;
    };
    for (const Case c :
         {Case{"en", "TAP ANYWHERE TO CRUSH", "DON'T TOUCH LINES", "TAP AGAIN TO GO OUT"},
          Case{"tr", "KIRMAK İÇİN DOKUN", "ÇİZGİLERE ASLA TOPU ATMA",
               "DIŞARI ÇIKMAK İÇİN DOKUN"}}) {
        GuideLevel level(c.lang);
        auto* g = level.object("Guides")->addComponent<GuideTexts>();
        // The texts start without the guide's wording; the guide writes it in the first frame, in
        // the session's language.
        g->Crush_ = level.text("Crush");
        g->Lines_ = level.text("Lines");
        g->Out_ = level.text("Out");
        level.frames(1);
        EXPECT_EQ(g->Crush_->text(), c.crush);
        EXPECT_EQ(g->Lines_->text(), c.lines);
        EXPECT_EQ(g->Out_->text(), c.out);
    }
}

TEST(Guides, FirstLevelTextsGetAFixedBoxOnlyOnVeryTallScreens) {
    struct Case {
        int w, h;
        bool fixed;
    };
    // Width over height decides: 900x1800 is 0.5 and 800x2000 is 0.4, and both get the fixed box,
    // while 1080x1920 is 0.5625 and does not. The limit therefore lies at 0.5 or between it and
    // 0.5625.
    for (const Case c : {Case{900, 1800, true}, Case{1080, 1920, false}, Case{800, 2000, true}}) {
        GuideLevel level("en", c.w, c.h);
        auto* g = level.object("Guides")->addComponent<GuideTexts>();
        g->Crush_ = level.text("Crush");
        g->Lines_ = level.text("Lines");
        g->Out_ = level.text("Out");
        level.frames(1);
        const eng::Rect box = eng::canvasRect(g->Lines_->gameObject());
        // Compares two truths, so a screen that is not very tall passes with any box other than
        // 272 by 31.
        EXPECT_EQ(box.width == 272 && box.height == 31, c.fixed)
            << c.w << "x" << c.h << ": " << box.width << "x" << box.height;
    }
}

TEST(Guides, SecondLevelTexts) {
    GuideLevel level("en");
    auto* g = level.object("Guides")->addComponent<GuideTexts2>();
    g->Hak_ = level.text("Hak");
    g->Crush_ = level.text("Crush");
    g->Out_ = level.text("Out");
    level.frames(1);
    EXPECT_EQ(g->Crush_->text(), "1) JUST CRUSH 1 BALL");
    EXPECT_EQ(g->Out_->text(), "2) SHOOT OUT");
    EXPECT_EQ(g->Hak_->text(), "SHOTS");
}

TEST(Guides, TheFirstLevelGuideFollowsTheShotsAndTheWin) {
    struct Case {
        int shots;
        bool secondAtFirstFrame;
    };
    // With 6 shots the first guide shows; with 4 or fewer the second one does, already in the
    // first frame.
    for (const Case c : {Case{6, false}, Case{4, true}, Case{3, true}}) {
        GuideLevel level("en", 1080, 1920, c.shots);
        auto* g = level.object("Guide")->addComponent<FirstLevelGuide>();
        g->Guide1 = level.object("One");
        g->Guide2 = level.object("Two");
        g->Guide3 = level.object("Three");
        level.frames(1);
        EXPECT_EQ(g->Guide2->activeSelf(), c.secondAtFirstFrame) << c.shots << " shots";
        EXPECT_EQ(g->Guide1->activeSelf(), !c.secondAtFirstFrame);
        // Set directly instead of playing to a win. The flag is static, and the next case relies
        // on its new level starting with it cleared, or its second guide would be hidden at once.
        GameManager::GameWin = true;
        level.frames(1);
        EXPECT_FALSE(g->Guide1->activeSelf());
        EXPECT_FALSE(g->Guide2->activeSelf()) << "hidden at a win even with few shots left";
        EXPECT_FALSE(g->Guide3->activeSelf());
    }
}

TEST(Guides, TheGuideMovesOnOnceAWatchedBallHasLeft) {
    GuideLevel level;
    auto* g = level.object("Guide")->addComponent<GuideManager>();
    g->tophak = level.object("Counter hint");
    g->guidetext1 = level.object("First");
    g->guidetext2 = level.object("Second");
    // Hidden by the test, so that seeing it active later proves the guide turned it on.
    g->guidetext2->setActive(false);
    eng::GameObject* balls[4];
    // Plain objects will do as balls, because here the guide only has to notice whether they still
    // exist.
    for (int i = 0; i < 4; ++i) balls[i] = level.object("Watched " + std::to_string(i));
    g->topanim1 = balls[0];
    g->topanim2 = balls[1];
    g->topanim3 = balls[2];
    g->topanim4 = balls[3];
    level.frames(3);
    EXPECT_TRUE(g->guidetext1->activeSelf());
    balls[2]->setActive(false);  // a hidden ball has not left
    level.frames(1);
    EXPECT_TRUE(g->guidetext1->activeSelf());
    // One of the four is enough to move the guide on, and the third shows that it need not be the
    // first.
    level.engine().destroy(balls[2], 0.7f);  // crushed: it leaves 0.7 s later
    // 0.7 s is 42 frames. After 40 the ball still exists and the first text stays; the four
    // further frames pass the moment it goes.
    level.frames(40);
    EXPECT_TRUE(g->guidetext1->activeSelf());
    level.frames(4);
    EXPECT_FALSE(g->guidetext1->activeSelf());
    EXPECT_TRUE(g->guidetext2->activeSelf());
    EXPECT_FALSE(g->tophak->activeSelf());
    GameManager::GameWin = true;
    level.frames(1);
    EXPECT_FALSE(g->guidetext2->activeSelf()) << "the win hides the second guide";
}

// In level 2 the player's first crush, whenever it comes in the first seconds of play, moves the
// guide on to "2) SHOOT OUT": the guide watches the balls the launcher reaches first.
TEST(Guides, TheSecondLevelsGuideFollowsThePlayersFirstCrush) {
    int crushes = 0;
    // Whole tenths keep the times free of accumulated rounding: 38 taps, from 0.7 s to 4.4 s, each
    // in a session of its own.
    for (int tenths = 7; tenths < 45; ++tenths) {
        const double tap = tenths / 10.0;
        Options o;
        o.headless = true;
        o.lang = "en";
        o.scene = "Level2";
        o.taps = {{tap, 0.5, 0.5, {}}};
        GameSession session(o);
        // Attached before the first frame, so nothing shown during play is missed. The run goes on
        // for a second after the tap, which leaves room for a crushed ball to leave and for the
        // guide to react.
        TraceLog trace(session.engine());
        while (session.engine().realTime() < tap + 1.0) session.frame();
        if (GameManager::GameOver) continue;  // the tap met a wall
        ++crushes;
        bool shown = false;
        // The second text becoming visible is the sign that the guide moved on.
        for (auto& e : trace.of("show")) shown = shown || e["object"] == "Out";
        EXPECT_TRUE(shown) << "first crush at " << tap << " s";
    }
    // Taps that end the game are skipped above, so without this floor the test would pass even if
    // all 38 met a wall.
    EXPECT_GT(crushes, 10) << "most first taps crush a ball";
}
