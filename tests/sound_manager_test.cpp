// The sound service: the instance rule across scene loads, the "Eff" and "Music" switches, pitch
// ranges and what the trace records.
#include "services/sound_manager.h"

#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/audio/audio_source.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// engine must stay declared above trace, which is built from *engine: members are constructed in
// that order and destroyed in reverse, so the engine outlives the trace that refers to it.
struct SoundFixture {
    std::unique_ptr<eng::Engine> engine = makeEngine();
    TraceLog trace{*engine};
    std::shared_ptr<eng::AudioClip> click, win;
    SoundFixture() {
        engine->loadSceneFile(fixtureFolder() + "/sound_scene.json");
        // Runs the scene once, so that SoundManager::instance is set before a test calls sound(),
        // which dereferences it.
        engine->frame(kFrame);
        click = engine->resources().load<eng::AudioClip>("Music/Click");
        win = engine->resources().load<eng::AudioClip>("Music/Win");
    }
    SoundManager& sound() { return *SoundManager::instance; }
};

}  // namespace

TEST(SoundManager, WakeMakesTheInstanceAndDetachesCameraAndItself) {
    SoundFixture f;
    ASSERT_TRUE(SoundManager::instance);
    eng::GameObject& self = f.sound().gameObject();
    EXPECT_EQ(self.parent(), nullptr);
    EXPECT_TRUE(self.survivesLoads());
    ASSERT_TRUE(f.sound()._Cam);
    EXPECT_EQ(f.sound()._Cam->parent(), nullptr) << "the camera becomes a root";
    EXPECT_EQ(f.sound()._Cam->position(), (eng::Vec3{0, 0, -10}));
}

TEST(SoundManager, EffectsFollowTheEffSwitch) {
    struct Case {
        int eff;
        size_t sounds, stops;
    };
    // 0 plays; 1 stops whatever plays; any other value does nothing at all.
    for (const Case c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 0, 0}}) {
        SoundFixture f;
        f.engine->prefs().setInt("Eff", c.eff);
        f.trace.events.clear();
        f.sound().RandomizeSfx({f.click});
        EXPECT_EQ(f.trace.of("sound").size(), c.sounds) << "Eff " << c.eff;
        EXPECT_EQ(f.trace.of("stop").size(), c.stops) << "Eff " << c.eff;
    }
}

TEST(SoundManager, EffectPitchStaysInRangeAndMusicPlaysAtOne) {
    SoundFixture f;
    // Both start beyond the far side of the range, so the first pitch replaces them both. A pitch
    // stuck at 1 would leave low and high at 1 and fail the 0.96 and 1.04 checks.
    float low = 2, high = 0;
    for (int i = 0; i < 400; ++i) {
        f.sound().RandomizeSfx({f.click});
        const float pitch = f.sound().efxSource->pitch;
        low = std::min(low, pitch);
        high = std::max(high, pitch);
    }
    EXPECT_GE(low, 0.95f);
    EXPECT_LE(high, 1.05f);
    EXPECT_LT(low, 0.96f) << "the whole range is used";
    EXPECT_GT(high, 1.04f);
    // Removes the events of the 400 effect calls, so that sounds[0] below can only be the music.
    f.trace.events.clear();
    f.sound().BackgroundMusic({f.win});
    auto sounds = f.trace.of("sound");
    ASSERT_EQ(sounds.size(), 1u) << "no Music key: the music always plays";
    EXPECT_EQ(sounds[0]["player"], "music");
    EXPECT_EQ(sounds[0]["clip"], "Music/Win");
    EXPECT_EQ(sounds[0]["pitch"], 1.0);
}

TEST(SoundManager, MusicFollowsTheMusicKeyOnly) {
    SoundFixture f;
    f.engine->prefs().setInt("Eff", 1);
    f.trace.events.clear();
    f.sound().BackgroundMusic({f.win});
    EXPECT_EQ(f.trace.of("sound").size(), 1u) << "Eff does not silence the music player";
    f.engine->prefs().setInt("Music", 1);
    f.sound().BackgroundMusic({f.win});
    // The trace is not cleared between the two calls: the one sound is still the first call's, and
    // the second added only a stop.
    EXPECT_EQ(f.trace.of("sound").size(), 1u);
    EXPECT_EQ(f.trace.of("stop").size(), 1u);
}

TEST(SoundManager, ASecondServiceRemovesItselfAndTheFirstPlaysOn) {
    SoundFixture f;
    SoundManager* first = SoundManager::instance.get();
    f.sound().BackgroundMusic({f.win});
    // first is dereferenced only before the reload and merely compared after it; this reference is
    // what tells whether the object itself is still there.
    eng::ObjectRef firstObject(&first->gameObject());
    // Cleared once the music is playing, so a stop or removal found later was caused by the second
    // load or its frame.
    f.trace.events.clear();
    f.engine->loadSceneFile(fixtureFolder() + "/sound_scene.json");
    f.engine->frame(kFrame);
    EXPECT_EQ(SoundManager::instance.get(), first);
    EXPECT_TRUE(firstObject);
    EXPECT_EQ(f.engine->componentsOfType<SoundManager>().size(), 1u)
        << "the copy is gone after its first frame";
    EXPECT_TRUE(f.trace.of("stop").empty()) << "the load does not interrupt the music";
    ASSERT_EQ(f.trace.of("remove").size(), 1u);
    EXPECT_EQ(f.trace.of("remove")[0]["name"], "SoundManager");
}

TEST(SoundManager, PlaySingleIgnoresTheSwitchAndKeepsThePitch) {
    SoundFixture f;
    f.engine->prefs().setInt("Eff", 1);
    // Eff 1 would make RandomizeSfx stop the player instead, and 0.97 is a pitch that a reset to 1
    // would change.
    f.sound().efxSource->pitch = 0.97f;
    f.trace.events.clear();
    f.sound().PlaySingle(f.click);
    auto sounds = f.trace.of("sound");
    ASSERT_EQ(sounds.size(), 1u);
    // 0.97 has no exact float form, so the recorded double is slightly off; the music's pitch of
    // 1.0 is exact and needs no tolerance.
    EXPECT_NEAR(sounds[0]["pitch"].get<double>(), 0.97, 1e-6);
}

TEST(SoundManager, ObjectsAfterTheServiceStillWakeAndStart) {
    // The service moves the camera and itself out of their parent while it wakes; the objects
    // after them in that parent must not be skipped.
    Recorder::log().clear();
    // The log has to be emptied before this line, because the fixture's constructor already runs
    // the load and the one frame whose calls are expected.
    SoundFixture f;
    EXPECT_EQ(Recorder::log(),
              (std::vector<std::string>{"Awake:after", "Start:after", "Update:after"}));
}

TEST(SoundManager, TheIntroPlaysOnceAtEveryLevelStartAndNeverLoops) {
    Options o;
    o.headless = true;
    o.scene = "Level7";
    GameSession session(o);
    TraceLog trace(session.engine());
    auto intros = [&] {
        size_t n = 0;
        for (auto& e : trace.of("sound")) n += e["player"] == "music" && e["clip"] == "Music/giris";
        return n;
    };
    for (int i = 0; i < 5 * 60; ++i) session.frame();  // longer than the phrase
    EXPECT_EQ(intros(), 1u) << "requested at the start, and not again while the level lasts";
    auto* music = SoundManager::instance->musicSource.get();
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->loop);
    // The trace keeps the first start's events, so the restart's single request brings the total
    // to 2.
    session.engine().loadScene("Level7");  // a restart
    for (int i = 0; i < 5 * 60; ++i) session.frame();
    EXPECT_EQ(intros(), 2u) << "once per start";
}
