// Animation sets and the animator: eased keys, the clip clock (holding, moving on, looping),
// triggers, events, switching off, time scale 0, broken files, and the game's entry animations.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/load_error.h"
#include "engine/core/tintable.h"
#include "engine/graphics/sprite_renderer.h"
#include "test_support.h"

using namespace testing_support;
using eng::AnimationSet;
using eng::Animator;
using eng::GameObject;
using eng::SpriteRenderer;

namespace {

// Records the animation events it receives; SwitchOff turns off the animator beside it.
class AnimProbe : public eng::Component {
public:
    // One list serves all probes in the process, so tests that compare it clear it first and are
    // not disturbed by entries from earlier ones.
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    void Zero() { log().push_back("Zero"); }
    void First() { log().push_back("First"); }
    void Second() { log().push_back("Second"); }
    // Lets an event switch off the very animator that is firing it, in the middle of that
    // animator's update.
    void SwitchOff() {
        log().push_back("SwitchOff");
        getComponent<Animator>()->setEnabled(false);
    }
};

// A colour-carrying component other than a sprite, as interface widgets are.
class TintProbe : public eng::Component, public eng::Tintable {
public:
    eng::Color color() const override { return color_; }
    void setColor(eng::Color value) override { color_ = value; }

private:
    eng::Color color_{};
};

// The type registry outlives the single tests, so the guard keeps the probes from being added
// again by the next Rig.
void registerProbes() {
    registerTestTypes();
    static bool done = false;
    if (done) return;
    done = true;
    eng::TypeRegistry::instance()
        .add<AnimProbe>("AnimProbe")
        .action("Zero", &AnimProbe::Zero)
        .action("First", &AnimProbe::First)
        .action("Second", &AnimProbe::Second)
        .action("SwitchOff", &AnimProbe::SwitchOff);
    eng::TypeRegistry::instance().add<TintProbe>("TintProbe");
}

// An object "Thing" at z 5 with a sprite, a second colour holder, an event probe, a child
// "Kid", and an animator playing the set at `setPath`.
struct Rig {
    // Owns the objects behind the raw pointers below, which are valid only as long as this engine
    // lives.
    std::unique_ptr<eng::Engine> engine;
    GameObject* thing = nullptr;
    GameObject* kid = nullptr;
    SpriteRenderer* sprite = nullptr;
    TintProbe* tint = nullptr;
    Animator* animator = nullptr;

    explicit Rig(const std::string& setPath, const std::string& extraFolder = {}) {
        // Comes before the set is loaded, because loading checks that the types and actions named
        // by events exist.
        registerProbes();
        engine = makeEngine(extraFolder);
        thing = engine->createObject("Thing");
        thing->setLocalPosition({0, 0, 5});
        kid = engine->createObject("Kid", thing);
        sprite = thing->addComponent<SpriteRenderer>();
        tint = thing->addComponent<TintProbe>();
        thing->addComponent<AnimProbe>();
        animator = thing->addComponent<Animator>();
        // Done last: giving the animator its set writes the first values at once, so the
        // components it animates have to be there already.
        animator->setAnimations(engine->resources().load<AnimationSet>(setPath));
    }
    // Quarter seconds add up exactly in binary, so clock values such as 0.25 and 1.0 carry no
    // rounding from the steps.
    void frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) engine->frame(seconds);
    }
};

// Copies the entries before clearing, so that each call returns only what was logged since the one
// before.
std::vector<std::string> takeProbeLog() {
    auto out = AnimProbe::log();
    AnimProbe::log().clear();
    return out;
}

}  // namespace

// The expected numbers follow the usual easing formulas, with y at twice x. OutQuad at 0.25 is 1 -
// 0.75 * 0.75 = 0.4375; InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875. Peak after 3 frames is
// halfway through its way back, where inQuad gives 0.25, so x is 1 - 0.25 = 0.75.
TEST(Animator, KeysFollowTheLaterKeysEase) {
    struct Case {
        const char* state;
        int frames;  // of 0.25 s
        float x, y;
    };
    // Curves run [0, 0] to [1, 2] over 1 s; Peak runs x 0 to 1 by 0.5 s and back to 0 by 1 s.
    const Case cases[] = {
        {"Linear", 1, 0.25f, 0.5f},
        {"Linear", 3, 0.75f, 1.5f},
        {"InQuad", 2, 0.25f, 0.5f},
        {"OutQuad", 0, 0, 0},
        {"OutQuad", 1, 0.4375f, 0.875f},
        {"InOutQuad", 1, 0.125f, 0.25f},
        {"InOutQuad", 3, 0.875f, 1.75f},
        {"OutBack", 1, 0.817410f, 1.634819f},
        {"OutBack", 2, 1.087698f, 2.175395f},  // the overshoot
        {"Step", 2, 0, 0},
        {"Step", 4, 1, 2},
        {"Peak", 1, 0.5f, 0},
        {"Peak", 3, 0.75f, 0},  // the second span eases in: its later key says inQuad
    };
    for (const Case& c : cases) {
        // A new rig for each case starts the clock at 0 and leaves no position from the case
        // before.
        Rig rig("Anims/Curves");
        ASSERT_TRUE(rig.animator->Play(c.state)) << c.state;
        rig.frames(c.frames);
        const eng::Vec3 p = rig.thing->localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.state << " after " << c.frames << " frames";
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.state << " after " << c.frames << " frames";
        EXPECT_EQ(p.z, 5) << "a key without z leaves z alone";
    }
}

TEST(Animator, HoldsTheLastValuesAtTheEnd) {
    Rig rig("Anims/Curves");
    // Six frames make 1.5 s, half a second more than the clip, yet the clock has to read its
    // length of 1. No Play is needed, as Linear is this set's default state.
    rig.frames(6);
    EXPECT_EQ(rig.animator->currentState(), "Linear");
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 1.0f);
    EXPECT_NEAR(rig.thing->localPosition().x, 1, 1e-6);
    // While it runs the animator owns what it animates: holding keeps writing the last values.
    rig.thing->setLocalPosition({7, 7, 5});
    rig.frames(1);
    EXPECT_NEAR(rig.thing->localPosition().x, 1, 1e-6);
    EXPECT_NEAR(rig.thing->localPosition().y, 2, 1e-6);
}

TEST(Animator, StartsInTheDefaultStateAndShowsItsFirstValuesAtOnce) {
    Rig rig("Anims/Motion");
    EXPECT_EQ(rig.animator->currentState(), "Grow");
    EXPECT_EQ(rig.thing->localScale(), (eng::Vec3{0, 0, 1})) << "before any frame";
    rig.frames(1);
    EXPECT_NEAR(rig.thing->localScale().x, 0.5, 1e-6);
    // Leaves the default state first; otherwise the check below could not tell a restart from a
    // set that was simply kept.
    rig.animator->Play("Spin");
    rig.animator->setAnimations(rig.animator->animations());
    EXPECT_EQ(rig.animator->currentState(), "Grow") << "a new set starts over";
    EXPECT_EQ(rig.animator->stateTime(), 0);
    EXPECT_EQ(rig.thing->localScale().x, 0);
}

TEST(Animator, MovesToTheNextStateLeavingTheFinalValues) {
    Rig rig("Anims/Motion");
    rig.frames(1);  // Grow at 0.25 of 0.5
    // Goes from 0.25 to about 0.583, past Grow's end at 0.5, so about 0.083 s belongs to Rest. The
    // scale was only halfway in the frame before, so reading 1 proves that Grow's last values were
    // written on the way out.
    rig.engine->frame(1.0 / 3.0);
    EXPECT_EQ(rig.animator->currentState(), "Rest");
    EXPECT_NEAR(rig.animator->stateTime(), 0.25 + 1.0 / 3.0 - 0.5, 1e-5) << "the rest carries over";
    EXPECT_EQ(rig.thing->localScale(), (eng::Vec3{1, 1, 1})) << "Rest has no scale track";
}

TEST(Animator, LoopsWrapTheClock) {
    Rig rig("Anims/Motion");
    rig.animator->Play("Spin");
    // One turn takes the full second, so the 0.25 s left after the wrap stands at 90 degrees.
    rig.frames(5);  // 1.25 s of a 1 s loop
    EXPECT_EQ(rig.animator->currentState(), "Spin");
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.25f);
    EXPECT_NEAR(rig.thing->localRotation(), 90, 1e-4);
}

// A trigger only notes the move. Grow is at 0.25 when "Go" is set; the next frame enters Spin at 0
// and gives it the whole quarter second, hence a state time of 0.25 rather than 0.5. Unknown
// triggers and states are answered with false and change nothing.
TEST(Animator, TriggersMoveAtTheNextUpdate) {
    Rig rig("Anims/Motion");
    rig.frames(1);
    EXPECT_TRUE(rig.animator->SetTrigger("Go"));
    EXPECT_FALSE(rig.animator->SetTrigger("Nope"));
    EXPECT_EQ(rig.animator->currentState(), "Grow") << "not before the update";
    rig.frames(1);
    EXPECT_EQ(rig.animator->currentState(), "Spin");
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.25f);
    EXPECT_NEAR(rig.thing->localRotation(), 90, 1e-4);
    EXPECT_FALSE(rig.animator->Play("Nowhere"));
    EXPECT_EQ(rig.animator->currentState(), "Spin");
}

TEST(Animator, ColourAlphaActiveAndChildTracks) {
    Rig rig("Anims/Motion");
    // A starting colour unlike the expected one, alpha included, shows that all four channels are
    // written by the tracks.
    rig.sprite->setColor({0.2f, 0.2f, 0.2f, 0.9f});
    rig.animator->Play("Tint");
    // The quarter second is split in two so that the child can be checked before its active key is
    // reached and again exactly on it.
    rig.frames(1, 0.125);
    EXPECT_TRUE(rig.kid->activeSelf()) << "an active track steps; its next key is at 0.25";
    rig.frames(1, 0.125);
    const eng::Color expected{0.5f, 0, 0.5f, 0.5f};
    // Both components hold a colour on the same object, and a colour track has to reach the two of
    // them, not just the sprite.
    for (const eng::Tintable* t :
         {static_cast<eng::Tintable*>(rig.sprite), static_cast<eng::Tintable*>(rig.tint)}) {
        const eng::Color c = t->color();
        EXPECT_NEAR(c.r, expected.r, 1e-6);
        EXPECT_NEAR(c.g, expected.g, 1e-6);
        EXPECT_NEAR(c.b, expected.b, 1e-6);
        EXPECT_NEAR(c.a, expected.a, 1e-6);
    }
    EXPECT_FALSE(rig.kid->activeSelf());
    EXPECT_NEAR(rig.kid->localPosition().x, 1, 1e-6) << "a hidden child is still animated";
    // The zeros come from Grow, whose first values were written when the rig attached the set;
    // Tint's scale track has no target and must not fall back to this object.
    EXPECT_EQ(rig.thing->localScale(), (eng::Vec3{0, 0, 1}))
        << "a track on a missing child does nothing";
}

// The frame step does not divide the loop: three frames make 0.75 s, exactly two passes. The
// fourth frame therefore starts at clock 0 like the first, but without "Zero", which was fired
// when the third frame landed on the end. All times are multiples of an eighth, so landing on the
// end is exact.
TEST(Animator, EventsFireOncePerPassInOrder) {
    AnimProbe::log().clear();
    Rig rig("Anims/Events");  // a 0.375 s loop with events at 0, 0.125, 0.25
    const std::vector<std::vector<std::string>> perFrame = {
        {"Zero", "First", "Second"},  // 0 to 0.25
        {"Zero", "First"},            // 0.25 past the end to 0.125
        {"Second", "Zero"},           // 0.125 to exactly the end, which is the start again
        {"First", "Second"},          // 0 to 0.25; 0 has fired already in this pass
    };
    for (size_t i = 0; i < perFrame.size(); ++i) {
        rig.frames(1);
        EXPECT_EQ(takeProbeLog(), perFrame[i]) << "frame " << i + 1;
    }
}

TEST(Animator, SwitchedOffItStopsWhereItIs) {
    Rig rig("Anims/Motion");
    rig.animator->Play("Spin");
    rig.frames(1);
    rig.animator->setEnabled(false);
    // A rotation that Spin would overwrite at once if the animator were still writing.
    rig.thing->setLocalRotation(10);
    rig.frames(3);
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.25f);
    EXPECT_EQ(rig.thing->localRotation(), 10) << "switched off it writes nothing";
    rig.animator->setEnabled(true);
    // The clock goes on from 0.25, not from the time that passed while it was off, so this frame
    // ends at 0.5 and half a turn.
    rig.frames(1);
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.5f);
    EXPECT_NEAR(rig.thing->localRotation(), 180, 1e-4);
}

// Both events of Halt fall within the first quarter second. The first switches the animator off,
// so the second must be held back, not dropped: it is delivered in the first frame after switching
// on again, and the one already fired is not repeated.
TEST(Animator, AnEventThatSwitchesItOffEndsTheFrame) {
    AnimProbe::log().clear();
    Rig rig("Anims/Events");
    rig.animator->Play("Halt");
    rig.frames(1);
    EXPECT_EQ(takeProbeLog(), (std::vector<std::string>{"SwitchOff"})) << "First at 0.25 waits";
    EXPECT_NEAR(rig.thing->localPosition().x, 0.25, 1e-6) << "values are written before events";
    // Frames that pass while it is off move neither the clock nor the waiting event.
    rig.frames(2);
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.25f);
    rig.animator->setEnabled(true);
    rig.frames(1);
    EXPECT_EQ(takeProbeLog(), (std::vector<std::string>{"First"}));
}

TEST(Animator, EventsCallTheObjectsComponentWhenThereIsOne) {
    Recorder::log().clear();
    Rig rig("Anims/Events");
    rig.animator->Play("Absent");
    rig.frames(1);
    EXPECT_TRUE(Recorder::log().empty()) << "no Recorder: the event does nothing";
    // Added after the set was loaded and the event had fired once, so the event has to look for
    // its component when it fires and not when the set is attached.
    rig.thing->addComponent<Recorder>()->label = "R";
    rig.animator->Play("Absent");
    rig.frames(1);
    // Counts this one entry instead of comparing the whole log, so other things a Recorder notes
    // do not matter.
    EXPECT_EQ(std::count(Recorder::log().begin(), Recorder::log().end(), "Mark:R"), 1);
}

TEST(Animator, TimeScaleZeroStandsStill) {
    AnimProbe::log().clear();
    Rig rig("Anims/Events");
    rig.frames(1);
    // Throws away the events of the first frame, so that the check after the standstill sees only
    // what the stopped frames fired.
    takeProbeLog();
    rig.engine->setTimeScale(0);
    rig.frames(10);
    EXPECT_FLOAT_EQ(rig.animator->stateTime(), 0.25f);
    EXPECT_TRUE(takeProbeLog().empty());
    rig.engine->setTimeScale(1);
    // Picks up at 0.25 as if the ten frames had not happened: the step passes the end at 0.375 and
    // reaches 0.125, which fires "Zero" and "First".
    rig.frames(1);
    EXPECT_EQ(takeProbeLog(), (std::vector<std::string>{"Zero", "First"}));
}

TEST(Animator, SceneFilesGiveItsSet) {
    registerProbes();
    TempDir dir;
    const std::string scene = dir.write("scene.json", R"({"objects": [{"name": "Box",
        "components": [{"type": "SpriteRenderer"}, {"type": "Animator", "animations": "Anims/Motion"}],
        "children": [{"name": "Kid"}]}]})");
    auto e = makeEngine();
    e->loadSceneFile(scene);
    // The scene is applied within this frame and its animator still gets the full quarter second,
    // which puts Grow halfway at 0.5.
    e->frame(0.25);
    GameObject* box = e->find("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getComponent<Animator>()->currentState(), "Grow");
    EXPECT_NEAR(box->localScale().x, 0.5, 1e-6);
}

namespace {

struct BrokenSet {
    const char* what;
    std::string text;
    std::vector<const char*> message;  // every part must appear, besides the file's name
};

// A set whose one state "A" is valid until `stateKeys` are added to it, and `setKeys` to the set.
std::string setWithStateA(const std::string& stateKeys, const std::string& setKeys = "") {
    // Both arguments are pasted in as raw text, so a non-empty one has to begin with its own
    // comma, as in `, "next": "B"`. The first lands inside state A after its tracks, the second
    // beside "states".
    return R"({"defaultState": "A", "states": {"A": {"length": 1, "tracks": [{"property": "scale", )"
           R"("keys": [{"t": 0, "value": [1, 1]}]}])" +
           stateKeys + "}}" + setKeys + "}";
}

// A set whose one state "A" has this one track.
std::string setWithTrack(const std::string& track) {
    return R"({"defaultState": "A", "states": {"A": {"length": 1, "tracks": [)" + track + "]}}}";
}

// Each entry breaks one rule and keeps the rest of the set valid, so the error can only be about
// that rule. The expected parts name the place by its path, with tracks, keys and events counted
// from 0: the second key's time is states.A.tracks[0].keys[1].t. The clips are 1 s long where
// times matter, which puts 1.5 and 2 outside.
const BrokenSet kBrokenSets[] = {
    {"not JSON", "{\"states\": ", {"not valid JSON"}},
    {"unknown property",
     setWithTrack(R"({"property": "size", "keys": [{"t": 0, "value": 1}]})"),
     {"states.A.tracks[0].property", "unknown property 'size'"}},
    {"unknown ease",
     setWithTrack(
         R"({"property": "alpha", "keys": [{"t": 0, "value": 0}, {"t": 1, "value": 1, "ease": "bouncy"}]})"),
     {"states.A.tracks[0].keys[1].ease", "unknown ease \"bouncy\""}},
    {"key time outside the clip",
     setWithTrack(
         R"({"property": "alpha", "keys": [{"t": 0, "value": 0}, {"t": 1.5, "value": 1}]})"),
     {"states.A.tracks[0].keys[1].t", "outside the clip"}},
    {"keys out of order",
     setWithTrack(
         R"({"property": "alpha", "keys": [{"t": 0.5, "value": 0}, {"t": 0.2, "value": 1}]})"),
     {"states.A.tracks[0].keys[1].t", "time order"}},
    {"keys of different widths",
     setWithTrack(
         R"({"property": "position", "keys": [{"t": 0, "value": [0, 0]}, {"t": 1, "value": [1, 1, 1]}]})"),
     {"states.A.tracks[0].keys[1].value", "same number of values"}},
    {"value of the wrong form",
     setWithTrack(R"({"property": "color", "keys": [{"t": 0, "value": [1, 0]}]})"),
     {"states.A.tracks[0].keys[0].value", "[r, g, b]"}},
    {"an active flag that eases",
     setWithTrack(
         R"({"property": "active", "keys": [{"t": 0, "value": true}, {"t": 1, "value": false, "ease": "linear"}]})"),
     {"states.A.tracks[0].keys[1].ease", "only steps"}},
    {"a track without keys",
     setWithTrack(R"({"property": "alpha", "keys": []})"),
     {"states.A.tracks[0].keys"}},
    {"unknown state in a trigger",
     setWithStateA("", R"(, "triggers": {"Go": "Nowhere"})"),
     {"triggers.Go", "no state 'Nowhere'"}},
    {"unknown next state", setWithStateA(R"(, "next": "B")"), {"states.A.next", "no state 'B'"}},
    {"unknown default state",
     R"({"defaultState": "Z", "states": {"A": {"length": 1}}})",
     {"defaultState", "no state 'Z'"}},
    {"no default state", R"({"states": {"A": {"length": 1}}})", {"defaultState"}},
    {"no length", R"({"defaultState": "A", "states": {"A": {"loop": true}}})", {"states.A.length"}},
    {"zero length",
     R"({"defaultState": "A", "states": {"A": {"length": 0}}})",
     {"states.A.length", "above 0"}},
    {"a loop with a next state",
     setWithStateA(R"(, "loop": true, "next": "A")"),
     {"states.A.next", "looping"}},
    {"unknown key", setWithStateA(R"(, "lenght": 2)"), {"states.A.lenght", "unknown key"}},
    {"event call without a dot",
     setWithStateA(R"(, "events": [{"t": 0.5, "call": "Mark"}])"),
     {"states.A.events[0].call", "Type.Action"}},
    {"event call of an unknown type",
     setWithStateA(R"(, "events": [{"t": 0.5, "call": "Nobody.Mark"}])"),
     {"states.A.events[0].call", "unknown component type 'Nobody'"}},
    {"event call of an unknown action",
     setWithStateA(R"(, "events": [{"t": 0.5, "call": "Recorder.Dance"}])"),
     {"states.A.events[0].call", "no action 'Dance'"}},
    {"event time outside the clip",
     setWithStateA(R"(, "events": [{"t": 2, "call": "Recorder.Mark"}])"),
     {"states.A.events[0].t", "outside the clip"}},
};

}  // namespace

TEST(AnimatorFiles, BrokenSetsNameTheFileAndTheField) {
    // The Recorder type has to be known here; otherwise the unknown action case would be refused
    // for its type before its action is looked at.
    registerProbes();
    for (const BrokenSet& c : kBrokenSets) {
        TempDir dir;
        // The folder is handed to the engine as an extra resource folder, so the path
        // "Anims/Broken" leads to this file.
        dir.write("Anims/Broken.json", c.text);
        auto e = makeEngine(dir.path());
        try {
            e->resources().load<AnimationSet>("Anims/Broken");
            // Records the failure without leaving the test, so the remaining sets are still tried.
            ADD_FAILURE() << c.what << ": loaded without an error";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            EXPECT_NE(message.find("Broken.json"), std::string::npos) << c.what << ": " << message;
            for (const char* part : c.message)
                EXPECT_NE(message.find(part), std::string::npos)
                    << c.what << ": '" << part << "' missing from: " << message;
        }
    }
}

TEST(AnimatorFiles, ASceneNamingAMissingSetFails) {
    TempDir dir;
    const std::string scene = dir.write("scene.json", R"({"objects": [{"name": "Box",
        "components": [{"type": "Animator", "animations": "Anims/Nothing"}]}]})");
    auto e = makeEngine();
    // Only queues the scene, so it stays outside the try block; the files are read and the error
    // is thrown when the pending load is applied.
    e->loadSceneFile(scene);
    try {
        e->applyPendingLoad();
        ADD_FAILURE() << "loaded without an error";
    } catch (const eng::LoadError& err) {
        // The message has to name both the component's field in the scene and the resource path it
        // asked for, since either one may hold the typing mistake.
        EXPECT_NE(std::string(err.what()).find("field 'Animator.animations'"), std::string::npos)
            << err.what();
        EXPECT_NE(std::string(err.what()).find("no animation set at resource path 'Anims/Nothing'"),
                  std::string::npos)
            << err.what();
    }
}

TEST(AnimatorFiles, TheGamesEntryAnimationsSettleAtFullSizeAndOpacity) {
    for (const char* path : {"Anims/Alanlar", "Anims/Pause", "Anims/Hak", "Anims/Player"}) {
        Rig rig(path);
        const eng::Vec3 first = rig.thing->localScale();
        const float firstAlpha = rig.sprite->color().a;
        // Guards against an empty success: an animation that already began at full size and
        // opacity would pass the checks below without moving.
        EXPECT_TRUE(first.x != 1 || firstAlpha != 1) << path << " starts where it ends";
        for (int i = 0; i < 30; ++i) rig.engine->frame(kFrame);  // half a second
        // The first round checks after half a second and the second one a full second later, so an
        // animation that reaches its end values but then loops or moves away is caught.
        for (int check = 0; check < 2; ++check) {
            EXPECT_EQ(rig.thing->localScale(), (eng::Vec3{1, 1, 1})) << path;
            EXPECT_EQ(rig.sprite->color().a, 1) << path;
            for (int i = 0; i < 60; ++i) rig.engine->frame(kFrame);  // and it holds
        }
    }
}
