// The moments a player feels, checked in process on real levels: a crush pops in the colour of
// the ball it came from; a wall that loses the level is marked above the loss panel's dimming
// for its first half second; a win flashes where the bullet crossed the ring and its burst draws
// above the dimming; a timed level shows its clock and ticks through its last seconds; the aim
// line shows once taps count unless switched off; the pause panel has its title; and the
// preference "ReducedMotion" stills the flashes and pulses without changing the play.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "play_support.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// A level played in process; `prefs` is the preference file's text.
class Feel : public ScenePlay {
public:
    Feel(const std::string& scene, const std::vector<double>& taps, const std::string& prefs = {},
         const std::string& lang = "en")
        : ScenePlay(scene, taps, lang, prefs) {}
};

bool near(eng::Color a, eng::Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

float distanceFromCentre(eng::Vec3 p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

constexpr const char* kReducedMotion = "{\"ReducedMotion\": 1}";

}  // namespace

TEST(Crush, TheBurstTakesTheColourOfTheBallItCameFrom) {
    struct Case {
        const char* name;
        const char* level;
        double tap;
        const char* burst;
    };
    // Level 1's teal balls; level 8's glow rings, whose burst template is one for every scheme.
    const Case cases[] = {{"a ball", "Level1", 1.0, "TopPatlama (Clone)"},
                          {"a glow ball", "Level8", 1.0, "TopPatlama5 (Clone)"}};
    for (const Case& c : cases) {
        Feel feel(c.level, {c.tap});
        // The ball's colour while it stands, then the burst it leaves.
        std::vector<std::pair<eng::GameObject*, eng::Color>> balls;
        feel.run(0.5);
        for (eng::GameObject* o : feel.engine().findWithTag("Gecerli"))
            if (auto* s = o->getComponent<eng::SpriteRenderer>()) balls.emplace_back(o, s->color());
        ASSERT_TRUE(feel.runUntil([&] { return feel.any(c.burst) != nullptr; }, 2.0)) << c.name;
        eng::GameObject* burst = feel.any(c.burst);
        eng::Color colour{};
        for (auto& [ball, was] : balls)
            if (ball && distanceFromCentre(ball->position() - burst->position()) < 1e-3f)
                colour = was;
        ASSERT_GT(colour.a, 0) << c.name << ": the burst stands where a ball was";
        const auto& debris = burst->getComponent<eng::ParticleSystem>()->settings();
        EXPECT_TRUE(near(debris.startColor, colour)) << c.name;
        const eng::GameObject* flash = burst->child(0);
        ASSERT_NE(flash, nullptr);
        EXPECT_TRUE(flash->activeSelf()) << c.name << ": the flash shows";
        const eng::Color lit = flash->getComponent<eng::SpriteRenderer>()->color();
        EXPECT_GE(lit.r, colour.r - 1e-3f) << c.name << ": the flash is the ball's colour, lifted";
        EXPECT_GE(lit.g, colour.g - 1e-3f) << c.name;
        EXPECT_FALSE(near(lit, colour)) << c.name;
    }
}

TEST(ReducedMotion, StillsTheFlashesAndPulsesAndChangesNoPlay) {
    // The same taps with and without the preference: the same trace of play, less to see.
    const std::vector<double> taps = {0.3, 1.0, 1.5};
    auto play = [&](const std::string& prefs) {
        Feel feel("Level1", taps, prefs);
        struct Seen {
            bool flash = false, ringPulse = false, readyPulse = false, readyCalm = false;
            bool won = false;
            int shots = 0;
            std::vector<std::string> spawns;
        } seen;
        for (int i = 0; i < 150; ++i) {
            feel.frame();
            if (auto* b = feel.engine().find("TopPatlama (Clone)")) {
                seen.flash = seen.flash || b->child(0)->activeSelf();
                seen.ringPulse = seen.ringPulse || b->child(1)->activeSelf();
            }
            if (auto* r = feel.any("LauncherReady (Clone)")) {
                seen.readyPulse = seen.readyPulse || r->child(0)->activeSelf();
                seen.readyCalm = seen.readyCalm || r->child(1)->activeSelf();
            }
        }
        seen.won = GameManager::GameWin;
        seen.shots = static_cast<int>(feel.sounds("Music/shoot").size());
        for (const char* t :
             {"TopPatlama", "LauncherReady", "NotYet", "RingEscape", "Win/WinPatlama"})
            if (!feel.spawned(t).empty()) seen.spawns.push_back(t);
        return seen;
    };
    const auto lively = play("");
    const auto calm = play(kReducedMotion);
    EXPECT_TRUE(lively.flash && lively.ringPulse && lively.readyPulse);
    EXPECT_FALSE(lively.readyCalm) << "the still stand-in only under reduced motion";
    EXPECT_FALSE(calm.flash || calm.ringPulse || calm.readyPulse);
    EXPECT_TRUE(calm.readyCalm) << "the ready cue still says so, without moving";
    EXPECT_TRUE(lively.won && calm.won);
    EXPECT_EQ(lively.shots, calm.shots);
    EXPECT_EQ(lively.spawns, calm.spawns) << "every effect is still spawned, and traced";
}

TEST(WallHit, TheStruckWallIsMarkedAboveTheDimmingForHalfASecond) {
    struct Case {
        const char* name;
        double tap;
        bool line;
    };
    // Level 2: a tap at 3.0 s meets a line, one at 3.8 s a wall ball (both on the ring of 3.8).
    for (const Case& c : {Case{"a line", 3.0, true}, Case{"a wall ball", 3.8, false}}) {
        Feel feel("Level2", {c.tap});
        ASSERT_TRUE(feel.runUntil([&] { return feel.engine().find("LosePanel") != nullptr; }, 5.0))
            << c.name;
        eng::GameObject* mark = feel.any("WallHitMark");
        ASSERT_NE(mark, nullptr);
        auto* core = feel.any("Core")->getComponent<eng::LineRenderer>();
        auto* ring = feel.any("WallHitMark")->child(3)->getComponent<eng::SpriteRenderer>();
        // In the panel's first frame, in the layer drawn over its dimmer.
        EXPECT_EQ(core->isActiveAndEnabled(), c.line) << c.name;
        EXPECT_EQ(ring->isActiveAndEnabled(), !c.line) << c.name;
        EXPECT_EQ(core->sortingLayer(), eng::SortingLayer::Overlay);
        EXPECT_EQ(ring->sortingLayer(), eng::SortingLayer::Overlay);
        if (c.line) {
            EXPECT_NEAR(distanceFromCentre(core->position(0)), 3.8f, 0.05f) << "where it stood";
            EXPECT_NEAR(distanceFromCentre(core->position(1)), 3.8f, 0.05f);
        } else {
            EXPECT_NEAR(distanceFromCentre(ring->gameObject().position()), 3.8f, 0.05f);
        }
        feel.run(0.45);
        EXPECT_TRUE(core->isActiveAndEnabled() || ring->isActiveAndEnabled()) << c.name;
        feel.run(0.1);
        EXPECT_FALSE(core->isActiveAndEnabled() || ring->isActiveAndEnabled())
            << c.name << ": gone after half a second";
    }
    // A loss that is no wall's marks nothing.
    Feel timeUp("Level35", {});
    timeUp.run(13);
    ASSERT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(timeUp.any("Core")->getComponent<eng::LineRenderer>()->isActiveAndEnabled());
}

TEST(Win, TheEscapeFlashesOnTheRingAndTheBurstDrawsAboveTheDimming) {
    Feel feel("Level1", {1.0, 1.5});
    ASSERT_TRUE(feel.runUntil([] { return GameManager::GameWin; }, 3.0));
    const auto escape = feel.spawned("RingEscape");
    ASSERT_EQ(escape.size(), 1u) << "in the frame the bullet got out";
    const json at = escape[0]["at"];
    EXPECT_NEAR(std::hypot(at[0].get<double>(), at[1].get<double>()), 8.64, 0.01)
        << "on the outer ring";
    feel.frame();
    eng::GameObject* burst = feel.any("WinPatlama (Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getComponent<eng::ParticleSystem>()->sortingLayer(),
              eng::SortingLayer::Overlay);
    EXPECT_TRUE(feel.engine().find("WinPanel")) << "the panel is not delayed";
}

TEST(Clock, ATimedLevelShowsItsTimeAndTicksThroughItsLastSeconds) {
    Feel timed("Level35", {});  // 12 s
    timed.run(1.0);
    eng::GameObject* clock = timed.engine().find("Clock");
    ASSERT_NE(clock, nullptr) << "beside the counter";
    auto* fill = timed.any("Fill")->getComponent<eng::Image>();
    auto* seconds = timed.any("Seconds")->getComponent<eng::Text>();
    const eng::Color counter = timed.any("HakText")->getComponent<eng::Text>()->color();
    EXPECT_NEAR(fill->fillAmount, 11.0f / 12.0f, 0.01f);
    EXPECT_EQ(seconds->text(), "12");
    EXPECT_TRUE(near(fill->color(), counter)) << "in the level's colours";
    // A pause stops it.
    timed.engine().find("UI")->getComponent<UiManager>()->PauseGame();
    const float paused = fill->fillAmount;
    timed.run(2.0);
    EXPECT_FLOAT_EQ(fill->fillAmount, paused);
    timed.engine().find("UI")->getComponent<UiManager>()->Resume();
    timed.run(8.5);  // 2.5 s left
    EXPECT_EQ(seconds->text(), "3");
    EXPECT_FALSE(near(fill->color(), counter)) << "warning colour in the last 3 s";
    timed.run(3.0);
    ASSERT_TRUE(GameManager::GameOver);
    std::vector<double> ticks;
    for (auto& e : timed.sounds("Music/Tick")) ticks.push_back(e["gt"]);
    ASSERT_EQ(ticks.size(), 3u) << "at 3, 2 and 1 s left";
    EXPECT_NEAR(ticks[0], 9.0, 0.05);
    EXPECT_NEAR(ticks[1], 10.0, 0.05);
    EXPECT_NEAR(ticks[2], 11.0, 0.05);
    EXPECT_FALSE(timed.engine().find("Clock")) << "gone with the level's end";

    Feel untimed("Level1", {});
    untimed.run(1.0);
    EXPECT_EQ(untimed.any("Clock"), nullptr) << "a level without a limit has none";
}

TEST(Aim, TheAimLineShowsOnceTapsCountAndReachesTheFirstRingUnlessSwitchedOff) {
    struct Case {
        const char* prefs;
        bool shown;
    };
    for (const Case& c :
         {Case{"", true}, Case{"{\"AimLineOff\": 0}", true}, Case{"{\"AimLineOff\": 1}", false}}) {
        Feel feel("Level1", {}, c.prefs);
        feel.run(0.5);
        auto* line = feel.any("AimLine")->getComponent<eng::LineRenderer>();
        EXPECT_FALSE(line->isActiveAndEnabled()) << c.prefs << ": not before taps count";
        feel.run(0.5);
        EXPECT_EQ(line->isActiveAndEnabled(), c.shown) << c.prefs;
        if (!c.shown) continue;
        // From the muzzle towards the ring of radius 3 (large balls), ending short of them.
        const float end = line->position(1).x;
        EXPECT_GT(end, line->position(0).x);
        EXPECT_LT(end, 3.0f - 0.75f);
        EXPECT_GT(end, 3.0f - 0.75f - 0.6f);
    }
}

TEST(PausePanel, HasATitleInEitherLanguage) {
    for (const auto& [lang, title] : {std::pair<const char*, const char*>{"en", "Paused"},
                                      {"tr", "Duraklat\xC4\xB1ld\xC4\xB1"}}) {
        Feel feel("Level5", {}, {}, lang);
        feel.run(1.0);
        feel.engine().find("UI")->getComponent<UiManager>()->PauseGame();
        feel.frame();
        ASSERT_NE(feel.engine().find("PausePanel/Card"), nullptr);
        EXPECT_EQ(feel.engine().find("PausePanel/Title")->getComponent<eng::Text>()->text(), title)
            << lang;
    }
}
