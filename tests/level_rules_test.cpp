// The level's rules in process, on the fixture levels: the win and loss sequences and their
// order, praise, progress keys, the launcher's turning and cool-down, the bullet's homing.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/core/template.h"
#include "engine/ui/text.h"
#include "level/bullet_script.h"
#include "level/game_manager.h"
#include "level/level_colors.h"
#include "level/level_timers.h"
#include "level/player_script.h"
#include "level/win_text_random.h"
#include "services/lang.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// One fixture level run in process: frames() steps the session, and the tests set flags or call
// scripts between steps. The flags set through GameManager:: are static, so two Levels alive at
// once would share them; each case that needs a clean level builds a new one.
struct Level {
    std::unique_ptr<GameSession> session;
    // Declared after the session so that it is destroyed first: it is built on the session's
    // engine, which must still exist then.
    std::unique_ptr<TraceLog> trace;
    explicit Level(const std::string& fixture, const std::string& lang = "en") {
        Options o;
        o.headless = true;
        o.sceneFile = fixtureFolder() + "/" + fixture;
        o.lang = lang;
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
    }
    eng::Engine& engine() { return session->engine(); }
    // A frame counts for 1/60 s of game time, so 40 frames are 0.67 s, just past the start-up
    // window that ends near 0.6 s. Tests that need a level in play step that far first.
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    // The fixture must hold a GameManager object with its component, since neither lookup is
    // checked.
    GameManager& manager() { return *engine().find("GameManager")->getComponent<GameManager>(); }
    // Finds inactive objects too, which the panel checks need: a hidden WinPanel is still
    // returned. With duplicate names the first one visited wins, and the result is null when none
    // matches.
    eng::GameObject* object(const std::string& name) {
        eng::GameObject* found = nullptr;
        engine().forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    size_t sounds(const std::string& clip) const {
        size_t n = 0;
        // The comparison adds 1 for a matching clip and 0 otherwise.
        for (auto& e : trace->of("sound")) n += e["clip"] == clip;
        return n;
    }
};

}  // namespace

TEST(LevelRules, ALossAndAWinInOneFrameShowTheLoss) {
    Level level("level_open.json");
    level.frames(40);
    // Both flags are up before the manager's next step, so one frame sees them together. The loss
    // has to be handled first and clear GameWin, or the win sequence would write its keys.
    GameManager::GameWin = true;
    GameManager::GameOver = true;
    level.frames(1);
    EXPECT_FALSE(GameManager::GameWin);
    EXPECT_TRUE(level.object("LosePanel")->activeSelf());
    EXPECT_FALSE(level.object("WinPanel")->activeSelf());
    EXPECT_TRUE(level.engine().prefs().values().empty()) << "no progress for a lost level";
}

TEST(LevelRules, ALossAfterAWinKeepsTheProgressKeys) {
    Level level("level_open.json");
    level.frames(40);
    GameManager::GameWin = true;
    // These frames let the win sequence run and write its keys before the loss arrives. The loss
    // then swaps the panels but takes no key back, and each sound count of 1 shows that neither
    // sequence restarts while its flag stays up.
    level.frames(5);
    GameManager::GameOver = true;
    level.frames(30);
    EXPECT_TRUE(level.object("LosePanel")->activeSelf());
    EXPECT_FALSE(level.object("WinPanel")->activeSelf());
    EXPECT_EQ(level.sounds("Music/Win"), 1u);
    EXPECT_EQ(level.sounds("Music/Lose"), 1u);
    EXPECT_EQ(level.engine().prefs().getInt("12Done"), 1);
    EXPECT_EQ(level.engine().prefs().getInt("13Unlocked"), 1);
    EXPECT_EQ(level.engine().prefs().getInt("LastLevelNumber"), 12);
}

TEST(LevelRules, WinningTheLastLevelUnlocksTheNextKey) {
    TempDir dir;
    std::ifstream in(fixtureFolder() + "/level_open.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    // The unlock key is named after the build index plus one, so 130 gives "131Unlocked", and no
    // upper limit stops it at the last level. The edited scene goes to a temporary file, which is
    // why this test builds its session without Level.
    scene["buildIndex"] = 130;
    Options o;
    o.headless = true;
    o.sceneFile = dir.write("last.json", scene.dump());
    GameSession session(o);
    for (int i = 0; i < 40; ++i) session.frame();
    GameManager::GameWin = true;
    session.frame();
    EXPECT_EQ(session.engine().prefs().getInt("131Unlocked"), 1);
    EXPECT_EQ(session.engine().prefs().getInt("LastLevelNumber"), 130);
}

TEST(LevelRules, OutOfShotsWaitsStrictlyLongerThanTheGrace) {
    Level level("level_noshots.json");
    // At exactly 1.3 s of counted time the level goes on; the next frame loses it.
    level.manager().timer2 = 0;
    level.frames(1);
    // What one frame adds to timer2, about 0.0167 s, measured instead of assumed. Starting the
    // next frame from 1.3 - 0.0167 = 1.2833 brings the sum to 1.3, where a strict comparison must
    // still hold back; the frame after makes it about 1.3167 and loses.
    const float counted = level.manager().timer2;
    level.manager().timer2 = 1.3f - counted;
    level.frames(1);
    EXPECT_FLOAT_EQ(level.manager().timer2, 1.3f);
    EXPECT_FALSE(GameManager::GameOver);
    level.frames(1);
    EXPECT_TRUE(GameManager::GameOver);
}

TEST(LevelRules, PraiseComesInBothLanguagesAndInTheLevelsColour) {
    struct Case {
        int levelColor;
        eng::Color expected;
    };
    // The colour the text has before the praise script runs. Cases that expect it back (6, -1 and
    // 8) check that a LevelRengi without a praise colour leaves the text as the scene set it.
    const eng::Color scene{0.2f, 0.3f, 0.4f, 1};
    const Case cases[] = {{0, palette::kPraiseRed},
                          {1, palette::kPraiseRed},
                          {2, palette::kCyan},
                          {3, palette::kYellow},
                          {4, palette::kBlack},
                          {5, palette::kWhite},
                          {6, scene},
                          {7, palette::kWhite},
                          {-1, scene},
                          {8, scene}};
    for (const char* lang : {"en", "tr"}) {
        for (const Case& c : cases) {
            Level level("level_open.json", lang);
            level.frames(1);
            level.manager().LevelRengi = c.levelColor;
            auto* text = level.object("GGWinText")->getComponent<eng::Text>();
            text->setColor(scene);
            // LevelRengi and the text's colour are set before this, because the script draws its
            // praise and picks the colour in the single frame that follows the panel's activation.
            auto* praise = level.object("GGWinText")->addComponent<WinTextRandom>();
            level.object("WinPanel")->setActive(true);
            level.frames(1);
            auto table = game::Lang::Get();
            // The praise is drawn at random, so the expected text is looked up from the number the
            // script kept, in the language the session was started with.
            EXPECT_EQ(text->text(), table->WinText(praise->random)) << lang;
            EXPECT_EQ(text->color(), c.expected) << "LevelRengi " << c.levelColor;
        }
    }
}

TEST(LevelRules, EveryPraiseComesUpAboutEquallyOften) {
    Level level("level_open.json");
    int counts[16] = {};
    // The upper bound is exclusive: results run from 1 to 15, which also keeps the index inside
    // the array. 1500 draws over 15 values average 100 each, so the floor of 60 leaves wide room
    // for chance.
    for (int i = 0; i < 1500; ++i) ++counts[level.engine().random().range(1, 16)];
    for (int n = 1; n <= 15; ++n) EXPECT_GT(counts[n], 60) << "praise " << n;
    EXPECT_EQ(counts[0], 0);
}

TEST(LevelRules, TurningSpeedFollowsTheLaunchersMode) {
    // The halving is integer division that drops the fraction: 7 / 2 is 3, giving 9 degrees a
    // second, -7 / 2 is -3, and 1 / 2 is 0, so a speed of 1 does not turn at all. A positive speed
    // lowers the angle.
    struct Case {
        bool moving, fireAndStop;
        int speed;
        float degreesPerSecond;  // of the target angle
    };
    // Moving: 3 x (speed / 2); fire-and-stop before its first shot: two steps a frame.
    const Case cases[] = {{true, false, 7, -9},
                          {true, false, -7, 9},
                          {true, false, 1, 0},
                          {false, false, 7, 0},
                          {false, true, 7, -18}};
    for (const Case& c : cases) {
        Level level("level_open.json");
        GameManager& gm = level.manager();
        gm.PlayerHareketli = c.moving;
        gm.PlayerVurveDur = c.fireAndStop;
        gm.playerdonushizi = c.speed;
        level.frames(61);  // the first frame starts the launcher; then 60 frames, one second
        auto* player = level.engine().find("Player")->getComponent<PlayerScript>();
        // The starting frame turns the launcher as well, hence 61 steps: -9 * 61 / 60 = -9.15. One
        // step is 0.15 degrees there, so the 0.05 tolerance would catch a missing or an extra one.
        EXPECT_NEAR(player->degisimhizi, c.degreesPerSecond * 61 / 60, 0.05)
            << "speed " << c.speed << (c.moving ? " moving" : "")
            << (c.fireAndStop ? " fire-and-stop" : "");
    }
}

TEST(LevelRules, FireAndStopTurnsOnceMoreAfterTheFirstShotThenStops) {
    Level level("level_open.json");
    GameManager& gm = level.manager();
    gm.PlayerVurveDur = true;
    gm.playerdonushizi = 20;
    level.object("Outer")->setActive(false);  // the shot flies on, so the launcher stays
    level.frames(40);
    // A Ref turns false once the launcher is destroyed, which happens when the level ends; a plain
    // pointer would dangle. That is why it is asserted again after each run of frames.
    eng::Ref<PlayerScript> player = level.engine().find("Player")->getComponent<PlayerScript>();
    player->PlayerVurus();
    const float atShot = player->degisimhizi;
    level.frames(1);
    ASSERT_TRUE(player);
    const float after = player->degisimhizi;
    EXPECT_LT(after, atShot) << "the ordinary step still runs in the frame after the shot";
    level.frames(10);
    ASSERT_TRUE(player);
    EXPECT_FLOAT_EQ(player->degisimhizi, after);
    // The stop is made by zeroing the speed in the manager itself, so the level's own value is
    // gone after the first shot.
    EXPECT_EQ(gm.playerdonushizi, 0);
}

TEST(LevelRules, TapsWhilePausedOrOutOfShotsDoNothing) {
    Level level("level_ballthenwall.json");
    level.frames(40);
    auto* player = level.engine().find("Player")->getComponent<PlayerScript>();
    // The two guards are tried one at a time: first paused with 3 shots left, then playing with
    // none. The count must stay at 0 in the second case and not drop to -1.
    GameManager::GamePlaying = false;  // paused
    player->PlayerVurus();
    EXPECT_EQ(GameManager::_hak, 3);
    GameManager::GamePlaying = true;
    GameManager::_hak = 0;
    player->PlayerVurus();
    EXPECT_EQ(GameManager::_hak, 0);
    EXPECT_EQ(level.sounds("Music/shoot"), 0u);
}

TEST(LevelRules, HomingPullsOnlyWithinRange) {
    // The limit is 1.2 and both comparisons are strict: nearer switches yardimci on, farther
    // switches it off, and exactly 1.2 keeps whatever it was.
    struct Case {
        float distance;
        bool before, after;  // yardimci before and after the check
    };
    const Case cases[] = {
        {1.1f, false, true}, {1.3f, true, false}, {1.2f, true, true}, {1.2f, false, false}};
    for (const Case& c : cases) {
        Level level("level_open.json");
        level.frames(40);
        eng::GameObject* ball = level.engine().createObject("Target");
        ball->setTag("Gecerli");
        ball->setPosition({0, c.distance, 0});
        auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
        eng::GameObject* bullet = level.engine().instantiate(*bulletTemplate, {0, 0, 0}, 0);
        auto* script = bullet->getComponent<BulletScript>();
        script->degdi = true;  // standing still, so only homing moves it
        // This has to come before yardimci is set, because the bullet's own update in this frame
        // may change it.
        level.frames(1);       // its start step
        script->yardimci = c.before;
        const eng::Vec3 before = bullet->position();
        script->Update();
        EXPECT_EQ(script->yardimci, c.after) << c.distance;
        // The move happens before the range check takes effect. At 1.3 with yardimci on, the
        // bullet is still pulled once and then let go; at 1.1 with it off, it stays put until the
        // next update.
        EXPECT_EQ(bullet->position() == before, !c.before) << "the pull uses the earlier state";
    }
}

TEST(LevelRules, OfTwoBallsAtTheSameDistanceTheEarlierWins) {
    Level level("level_open.json");
    level.frames(40);
    eng::GameObject* first = level.engine().createObject("First");
    eng::GameObject* second = level.engine().createObject("Second");
    for (auto* o : {first, second}) o->setTag("Gecerli");
    first->setPosition({0, 3, 0});
    second->setPosition({0, -3, 0});
    auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
    eng::GameObject* bullet = level.engine().instantiate(*bulletTemplate, {0, 0, 0}, 0);
    auto* script = bullet->getComponent<BulletScript>();
    // Both balls are 3 away, so the search may replace its candidate only for a strictly smaller
    // distance; accepting an equal one would pick the later ball.
    script->FindClosestEnemy();
    EXPECT_EQ(script->toplar.get(), first);
}

TEST(LevelRules, ALossRemovesEveryBulletInFlight) {
    Level level("level_open.json");
    level.frames(40);
    auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
    eng::ObjectRef a(level.engine().instantiate(*bulletTemplate, {0, 0, 0}, 90));
    eng::ObjectRef b(level.engine().instantiate(*bulletTemplate, {0, 0, 0}, 180));
    // Lets both bullets start before the loss. They fly in different directions, and one frame
    // with GameOver set must remove them both.
    level.frames(1);
    GameManager::GameOver = true;
    level.frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST(LevelRules, TheLauncherStartsAtTheOriginOnlyWhenPlacedAbove) {
    struct Case {
        float y;
        eng::Vec3 expected;
    };
    for (const Case c : {Case{0.5f, {0, 0, 0}}, Case{-0.5f, {0, -0.5f, 0}}, Case{0, {0, 0, 0}}}) {
        Level level("level_open.json");
        // Placed before the first frame, since the launcher corrects its position when it starts.
        // Just a positive y is reset to the origin: 0.5 becomes 0, while -0.5 stays.
        level.object("Player")->setLocalPosition({0, c.y, 0});
        level.frames(1);
        EXPECT_EQ(level.object("Player")->position(), c.expected) << "placed at y = " << c.y;
    }
}

TEST(LevelRules, EveryShotReversesTheTurnWhenAsked) {
    Level level("level_ballthenwall.json");
    GameManager& gm = level.manager();
    gm.PlayerHareketli = true;
    gm.PlayerVurdugundaDonsun = true;
    gm.playerdonushizi = 20;
    for (const char* piece : {"Wall", "Outer", "Ball"})
        level.object(piece)->setActive(false);  // free flight
    level.frames(40);
    auto* player = level.engine().find("Player")->getComponent<PlayerScript>();
    // Three shots are all this fixture gives; a fourth call would be refused and leave tersedon
    // unchanged. The flag flips inside PlayerVurus itself, so it is compared before any frame
    // runs.
    for (int shot = 0; shot < 3; ++shot) {
        const bool before = player->tersedon;
        player->PlayerVurus();
        EXPECT_NE(player->tersedon, before) << "shot " << shot;
        level.frames(12);  // 0.2 s: past the cool-down and the reversal spacing
    }
}

TEST(LevelRules, TheLauncherRemovesItselfAtTheEnd) {
    Level level("level_open.json");
    level.frames(40);
    // An ObjectRef, because the object is expected to be destroyed and the reference has to report
    // that.
    eng::ObjectRef player(level.engine().find("Player"));
    GameManager::GameOver = true;
    level.frames(1);
    EXPECT_FALSE(player) << "gone at the end of the frame that saw the flag";
}

namespace {

// Adds a component of type T to a new object of the level and returns it.
template <class T>
T* addTo(Level& level, const std::string& name) {
    // Fields set through the returned pointer before the next frame are in place for the
    // component's first update. The pointer is valid as long as the new object lives.
    return level.engine().createObject(name)->addComponent<T>();
}

}  // namespace

TEST(LevelTimers, ATimeLimitLosesOnlyAPlayedLevel) {
    struct Case {
        float seconds;
        bool win;
        bool lost;
    };
    // Under 0.6 s it ends in the start-up window; after a win it does nothing.
    for (const Case c :
         {Case{0.4f, false, false}, Case{1.0f, false, true}, Case{1.0f, true, false}}) {
        // 30 + 40 frames are 1.17 s, past both limits. The 0.4 s limit runs out before play begins
        // and is dropped, not put off until play starts. The win is set at 0.5 s, ahead of the 1.0
        // s limit.
        Level level("level_ballthenwall.json");
        addTo<GameOverAfterSec>(level, "Limit")->Seconds = c.seconds;
        level.frames(30);
        if (c.win) GameManager::GameWin = true;
        level.frames(40);
        EXPECT_EQ(GameManager::GameOver, c.lost) << c.seconds << (c.win ? " after a win" : "");
    }
}

TEST(LevelTimers, ATimeLimitStandsStillWhilePaused) {
    Level level("level_ballthenwall.json");
    addTo<GameOverAfterSec>(level, "Limit")->Seconds = 1.0f;
    level.frames(40);
    GameManager::GamePlaying = false;
    level.engine().setTimeScale(0);
    // Two seconds of pause with 0.67 s already counted. A timer that ignored the time scale would
    // pass 1.0 s here; one that respects it resumes and reaches 0.67 + 0.5 = 1.17 s in the last 30
    // frames.
    level.frames(120);
    EXPECT_FALSE(GameManager::GameOver);
    GameManager::GamePlaying = true;
    level.engine().setTimeScale(1);
    level.frames(30);
    EXPECT_TRUE(GameManager::GameOver);
}

TEST(LevelTimers, DestroyAfterRemovesOnTime) {
    // Zero seconds still lasts until the next frame, and 0.5 s, which is 30 frames, ends in the
    // 31st.
    struct Case {
        float seconds;
        int frames;  // frames after the one that added it
    };
    for (const Case c : {Case{0, 1}, Case{0.5f, 31}}) {
        Level level("level_open.json");
        level.frames(1);
        auto* d = addTo<DestroyAfter>(level, "Short lived");
        d->saniye = c.seconds;
        eng::ObjectRef ref(&d->gameObject());
        // The first frame after which the object was missing; it stays 0 if 60 frames pass without
        // a removal, which fails the comparison.
        int gone = 0;
        for (int i = 1; i <= 60 && !gone; ++i) {
            level.frames(1);
            if (!ref) gone = i;
        }
        EXPECT_EQ(gone, c.frames) << c.seconds;
    }
}

TEST(LevelTimers, HidersKeepTheirObjectDuringAPauseAndHideItAtTheEnd) {
    Level level("level_open.json");
    level.frames(40);
    auto* hider = addTo<isPlayingOrNot>(level, "Hint");
    level.frames(1);
    // GamePlaying alone going false must not hide the object, as play may resume. The win below is
    // set with GamePlaying true, so it is the end flag that hides it.
    GameManager::GamePlaying = false;  // a pause
    level.frames(1);
    EXPECT_TRUE(hider->gameObject().activeSelf());
    GameManager::GamePlaying = true;
    GameManager::GameWin = true;
    level.frames(1);
    EXPECT_FALSE(hider->gameObject().activeSelf());
    EXPECT_TRUE(hider->check);
}

TEST(LevelBullets, ABulletThatTouchesNothingGoesAfterTwoSeconds) {
    Level level("level_open.json");
    level.frames(40);
    level.object("Outer")->setActive(false);  // nothing to reach
    auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
    // Made straight from the template instead of by PlayerVurus, so no shot is used up and running
    // out of shots cannot cause a loss during these two seconds.
    eng::ObjectRef bullet(level.engine().instantiate(*bulletTemplate, {0, 0, 0}, 0));
    level.frames(120);
    EXPECT_TRUE(bullet) << "still there just before its lifetime ends";
    level.frames(2);
    EXPECT_FALSE(bullet);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_FALSE(GameManager::GameWin);
}

TEST(LevelBullets, AWallContactAfterAWinStillLoses) {
    Level level("level_walled.json");
    level.frames(40);
    GameManager::GameWin = true;
    auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
    // Placed close to the wall so that contact and its grace both fit in the 10 frames. The grace
    // also gives the manager time to handle the win first; had both flags come up in one frame, no
    // keys would have been written.
    level.engine().instantiate(*bulletTemplate, {0.7f, 0, 0}, 0);
    level.frames(10);
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(GameManager::GameWin);
    EXPECT_TRUE(level.object("LosePanel")->activeSelf());
    EXPECT_EQ(level.engine().prefs().getInt("LastLevelNumber"), 12) << "the win's keys stay";
}

TEST(LevelBullets, TheTrailStaysWhereTheBulletDiedOnAWall) {
    Level level("level_walled.json");
    level.frames(40);
    auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
    eng::GameObject* bullet = level.engine().instantiate(*bulletTemplate, {0.7f, 0, 0}, 0);
    // The trail is taken while the bullet lives, as a destroyed bullet can no longer be asked for
    // its child. It outlives the bullet because it is detached first, which the null parent below
    // shows.
    eng::ObjectRef trail(bullet->child(0)), ref(bullet);
    level.frames(10);
    EXPECT_FALSE(ref);
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->parent(), nullptr);
}

TEST(LevelBullets, ABulletRemovedWithinTheGraceDeclaresNoLoss) {
    Level level("level_walled.json");
    level.frames(40);
    auto bulletTemplate = level.engine().resources().load<eng::Template>("Prefabs/Bullet");
    eng::GameObject* bullet = level.engine().instantiate(*bulletTemplate, {0.7f, 0, 0}, 0);
    eng::ObjectRef ref(bullet);
    // Stops at the first frame that reports the contact, which leaves the grace still running. A
    // fixed count of 10 would let the loss be declared before the bullet is removed.
    for (int i = 0; i < 10 && !bullet->getComponent<BulletScript>()->duvaradegdi; ++i)
        level.frames(1);
    ASSERT_TRUE(bullet->getComponent<BulletScript>()->duvaradegdi);
    level.engine().destroy(bullet);  // as a wall ball that removes bullets would
    // Long enough for the loss to have come: a bullet from the same spot loses within 10 frames in
    // all when left alone. The pending loss therefore ends with its bullet.
    level.frames(10);
    EXPECT_FALSE(GameManager::GameOver);
}
