// The front end: the splash's timing and label, the main page's sound switch, the rate panel
// across scenes and runs, the privacy link, and the scene buttons.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/main_page.h"
#include "frontend/scene_changers.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Runs one scene in a headless session and records what the engine reports. A test advances it
// with frames(), calls a component's method directly where a player would tap, then checks the
// scene's objects or the trace. The trace is declared after the session whose engine it was given,
// so it is destroyed first.
struct FrontEnd {
    TempDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<TraceLog> trace;
    explicit FrontEnd(const std::string& scene, const std::string& lang = "en",
                      const std::string& prefs = "") {
        Options o;
        o.headless = true;
        o.scene = scene;
        o.lang = lang;
        o.prefsPath = prefs;
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
    }
    eng::Engine& engine() { return session->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    // The first object with the name wins, and null means there is none. The walk reaches hidden
    // objects too, which the tests need in order to read activeSelf() on an icon or panel that is
    // off.
    eng::GameObject* object(const std::string& name) {
        eng::GameObject* found = nullptr;
        engine().forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    template <class T>
    T* component(const std::string& name) {
        eng::GameObject* o = object(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Counts over the whole trace, across scene loads, so a later check sees earlier clicks as
    // well.
    size_t clicks() const {
        size_t n = 0;
        for (auto& e : trace->of("sound")) n += e["clip"] == "Music/Click";
        return n;
    }
};

}  // namespace

TEST(Splash, ShowsTheLoadingLabelFadesAndLoadsTheMainPage) {
    // German stands for a language without texts of its own: anything but English gets the Turkish
    // label.
    for (const char* lang : {"en", "tr", "de"}) {
        FrontEnd fe("Splash", lang);
        fe.frames(1);
        EXPECT_EQ(fe.component<eng::Text>("Loading")->text(),
                  std::string(lang) == "en" ? "Loading" : "Yükleniyor");
        // Zero means not seen yet. Frame 1 has already run, so counting goes on from 2. The limit
        // of 200 frames is about 3.3 s, past the expected load, so a splash that never loads ends
        // the loop with 0 and fails the checks below.
        int fadeFrame = 0, loadFrame = 0;
        for (int i = 2; i <= 200 && !loadFrame; ++i) {
            fe.frames(1);
            // The fader is looked up afresh each frame and may be null, because loading the main
            // page takes the splash's objects away.
            if (!fadeFrame && fe.component<eng::Animator>("Fader") &&
                fe.component<eng::Animator>("Fader")->currentState() == "FadeOut")
                fadeFrame = i;
            if (fe.engine().sceneName() == "AnaSayfa") loadFrame = i;
        }
        // The splash starts in frame 1 (at 1/60 s): the fade 2.5 s later, the main page 3 s later.
        EXPECT_NEAR(fadeFrame / 60.0, 1 / 60.0 + 2.5, 2.5 / 60) << lang;
        // The tolerance is two and a half frames. The load is due at frame 181, so 179 to 183
        // pass; the fade is due at frame 151, so 149 to 153 pass.
        EXPECT_NEAR(loadFrame / 60.0, 1 / 60.0 + 3.0, 2.5 / 60) << lang;
    }
}

TEST(MainPage, SoundIconsFollowTheSwitch) {
    // The folder belongs to the test rather than to a session, so the preference file outlives the
    // first session and the second one can read it.
    TempDir dir;
    const std::string prefs = dir.file("prefs.json");
    {
        FrontEnd fe("AnaSayfa", "en", prefs);
        fe.frames(1);
        EXPECT_TRUE(fe.object("SoundOn")->activeSelf()) << "fresh install: sound on";
        EXPECT_FALSE(fe.object("SoundOff")->activeSelf());
        fe.component<AnaSayfaUi>("UI")->SoundOff();
        EXPECT_EQ(fe.clicks(), 0u) << "switching off makes no click";
        fe.frames(1);  // the store is written at the end of the frame
    }
    FrontEnd again("AnaSayfa", "en", prefs);
    again.frames(1);
    EXPECT_FALSE(again.object("SoundOn")->activeSelf()) << "the next start shows the switch off";
    EXPECT_TRUE(again.object("SoundOff")->activeSelf());
    again.component<AnaSayfaUi>("UI")->SoundOn();
    EXPECT_EQ(again.clicks(), 1u);
    // The stored value is inverted: 0 means effects on and 1 means off.
    EXPECT_EQ(again.engine().prefs().getInt("Eff"), 0);
}

TEST(MainPage, PlayFadesToTheLevelSelectPage) {
    FrontEnd fe("AnaSayfa");
    fe.frames(2);
    fe.component<AnaSayfaUi>("UI")->GoSelection();
    EXPECT_EQ(fe.clicks(), 1u);
    // 45 frames are 0.75 s, enough for the fade to end and the load to follow.
    fe.frames(45);
    bool loaded = false;
    for (auto& e : fe.trace->of("scene")) loaded = loaded || e["name"] == "LevelSelect";
    EXPECT_TRUE(loaded) << "the fade's end loads the level select page";
}

TEST(RatePanel, OnceAnsweredItStaysAwayForTheRun) {
    RateController::yes = false;  // a new run of the app
    {
        FrontEnd fe("AnaSayfa");
        fe.frames(1);
        eng::GameObject* panel = fe.object("RatePanel");
        ASSERT_TRUE(panel->activeSelf());
        panel->getComponent<RateController>()->RateUs();
        // Stops the test here if no address was opened, since the next check indexes the first
        // entry.
        ASSERT_EQ(fe.trace->of("url").size(), 1u);
        EXPECT_EQ(fe.trace->of("url")[0]["value"],
                  std::string("market://details?id=") + appPackageIdentifier());
        // 55 frames are 0.92 s and the ten that follow make 1.08 s, so the two checks enclose the
        // one-second delay. The panel is only hidden, not destroyed, so the pointer stays good
        // until the scene is loaded again.
        fe.frames(55);
        EXPECT_TRUE(panel->activeSelf()) << "still seen while the store opens";
        fe.frames(10);
        EXPECT_FALSE(panel->activeSelf()) << "hidden a second later";
        fe.engine().loadScene("AnaSayfa");
        fe.frames(2);
        // Looked up by name again, because the load replaced the object that panel pointed to.
        EXPECT_FALSE(fe.object("RatePanel")->activeSelf())
            << "hidden in every scene for the rest of the run";
    }
    // The flag is not cleared by hand here: a new session must itself count as a new run.
    FrontEnd nextRun("AnaSayfa");
    nextRun.frames(1);
    EXPECT_TRUE(nextRun.object("RatePanel")->activeSelf()) << "the answer is not stored";
}

TEST(RatePanel, AsksInTheDevicesLanguageAndItsStarsRateToo) {
    const struct {
        const char* lang;
        const char* question;
        const char* rate;
    } cases[] = {{"en", "Enjoying Ring Breaker?", "Rate it"},
                 {"tr", "Ring Breaker'\xC4\xB1 sevdin mi?", "Puan ver"}};
    for (const auto& c : cases) {
        // The flag is static and the previous case answered the panel, so each case starts by
        // clearing it.
        RateController::yes = false;
        FrontEnd fe("AnaSayfa", c.lang);
        fe.frames(1);
        EXPECT_EQ(fe.component<eng::Text>("Question")->text(), c.question) << c.lang;
        // The label is sought below its own button, as a search by name over the scene would give
        // the first object called Label.
        EXPECT_EQ(fe.object("Rate")->findChild("Label")->getComponent<eng::Text>()->text(), c.rate)
            << c.lang;
        // The five stars ask to be tapped: a tap on them opens the store as the button does.
        fe.component<eng::Button>("Stars")->click();
        ASSERT_EQ(fe.trace->of("url").size(), 1u) << c.lang;
        EXPECT_EQ(fe.trace->of("url")[0]["value"],
                  std::string("market://details?id=") + appPackageIdentifier());
    }
    RateController::yes = false;
}

TEST(RatePanel, CancelRemovesItAtOnce) {
    RateController::yes = false;
    FrontEnd fe("AnaSayfa");
    fe.frames(1);
    // A reference that turns empty when its object is destroyed; a plain pointer would dangle
    // after the next frame.
    eng::ObjectRef panel(fe.object("RatePanel"));
    panel->getComponent<RateController>()->Cancal();
    fe.frames(1);
    EXPECT_FALSE(panel);
    // The flag records that the panel was answered, not that the player agreed, so cancelling sets
    // it too.
    EXPECT_TRUE(RateController::yes);
    EXPECT_TRUE(fe.trace->of("url").empty());
    // Left clear for the tests that run later in the same process.
    RateController::yes = false;
}

TEST(MainPage, ThePrivacyLinkOpensTheBuildsAddress) {
    FrontEnd fe("AnaSayfa");
    fe.frames(1);
    fe.component<privacybutton>("Privacy")->Click();
    ASSERT_EQ(fe.trace->of("url").size(), 1u);
    // Compared with the build's own function, so the test holds whatever address the build was
    // given.
    EXPECT_EQ(fe.trace->of("url")[0]["value"], privacyPageAddress());
}

TEST(SceneButtons, RestartLevelClicksThenLoadsAndGoLevelLoadsWithoutAClick) {
    FrontEnd fe("Splash");
    fe.frames(1);
    auto* restart = fe.object("Title")->addComponent<RestartLevel>();
    restart->LevelName = "AnaSayfa";
    fe.frames(1);
    restart->Restart();
    EXPECT_EQ(fe.clicks(), 1u);
    fe.frames(1);
    EXPECT_EQ(fe.engine().sceneName(), "AnaSayfa");

    // Created only now, since loading the main page removed the splash's objects.
    eng::GameObject* holder = fe.engine().createObject("Holder");
    holder->addComponent<eng::Button>();
    auto* go = holder->addComponent<GoLevelButton>();
    fe.frames(1);
    EXPECT_EQ(go->LevelName, "AnaSayfa") << "an empty name means the main page";
    // Changed after the component has started, which shows that the name is read at the click and
    // not kept from the start.
    go->LevelName = "Splash";
    holder->getComponent<eng::Button>()->click();
    fe.frames(1);
    EXPECT_EQ(fe.engine().sceneName(), "Splash");
    // The one click counted is still the one Restart made.
    EXPECT_EQ(fe.clicks(), 1u) << "no click of its own";
}

TEST(SceneButtons, FirebasesilRemovesTheServicesObjectIfThereIsOne) {
    FrontEnd fe("Splash");
    fe.frames(1);
    eng::ObjectRef services(fe.engine().createObject("Firebase Services"));
    auto* remover = fe.engine().createObject("Remover")->addComponent<Firebasesil>();
    fe.frames(1);
    EXPECT_FALSE(services);
    // The remover's own reference empties as well once the object it found is gone.
    EXPECT_FALSE(remover->_fb);
    // With none left, the next one removes nothing, and nothing else.
    auto countObjects = [&] {
        size_t n = 0;
        fe.engine().forEachObject([&](eng::GameObject&) { ++n; });
        return n;
    };
    // The first remover is already in this count, so one more object is the second remover alone,
    // and any other removal would show as a lower total.
    const size_t before = countObjects();
    auto* second = fe.engine().createObject("Remover 2")->addComponent<Firebasesil>();
    fe.frames(1);
    EXPECT_FALSE(second->_fb);
    EXPECT_EQ(countObjects(), before + 1) << "only the new remover joined";
}
