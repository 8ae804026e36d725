// The frame loop: the order of the engine steps, time and its scale, fixed steps, timed routines,
// delayed calls and removals.
#include <gtest/gtest.h>

#include <map>

#include "engine/base/load_error.h"
#include "test_support.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Runs an engine on a small fixture scene frame by frame and compares what its components did with
// the expected steps. Recorder components write to one log shared by the whole process, so tests
// clear it before building their engine; takeLog hands over what was written so far and empties
// the log, so the next reading covers just the steps in between. Removals are watched through
// handles, the trace or EndCounter's counts. Frames last 1/60 s and fixed steps 0.02 s, so the
// running sum decides which frame holds a physics step.
std::vector<std::string> takeLog() {
    auto out = Recorder::log();
    Recorder::log().clear();
    return out;
}

// Counts the OnDestroy calls its object's components hear, by object name.
class EndCounter : public eng::Component {
public:
    // The map lives as long as the process, not the engine, so counts can still be read after the
    // engine is torn down; a test has to clear it first.
    static std::map<std::string, int>& ends() {
        static std::map<std::string, int> counts;
        return counts;
    }
    // Counts are kept by name, so objects sharing a name would be added together; a name that is
    // absent was never ended.
    void OnDestroy() override { ++ends()[gameObject().name()]; }
};

std::unique_ptr<eng::Engine> loadFixture(const std::string& file) {
    auto e = makeEngine();
    e->loadSceneFile(fixtureFolder() + "/" + file);
    return e;
}

}  // namespace

TEST(EngineLoop, StepsRunInTheFrameOrder) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    // Wake in scene order (hidden and disabled: hidden skipped, disabled still woken), starts in
    // creation order, the routine runs up to its wait inside Start, then frame updates. 1/60 s
    // is less than one physics step.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{
                             "Awake:A1", "Awake:A2", "Awake:C", "Awake:B", "Start:A1", "Start:A2",
                             "RoutineBegin:A2", "Start:C", "Update:A1", "Update:A2", "Update:C"}));
    e->frame(kFrame);  // 2/60 s: one fixed step, physics before updates
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"FixedUpdate:A1", "FixedUpdate:A2", "FixedUpdate:C",
                                        "Update:A1", "Update:A2", "Update:C"}));
    // Game time reaches 0.05 s, which covers two 0.02 s steps; one ran in the frame before, so one
    // more runs here.
    e->frame(kFrame);  // 3/60 s, past 1/60 + 0.03: the routine resumes after the frame updates
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"FixedUpdate:A1", "FixedUpdate:A2", "FixedUpdate:C",
                                        "Update:A1", "Update:A2", "Update:C", "RoutineEnd:A2"}));
}

TEST(EngineLoop, HiddenObjectsWakeAndStartWhenShown) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    takeLog();
    GameObject* hidden = nullptr;
    // find skips hidden objects, so this one has to be picked out of the walk over the whole
    // scene.
    e->forEachObject([&](GameObject& o) {
        if (o.name() == "Hidden") hidden = &o;
    });
    ASSERT_NE(hidden, nullptr);
    hidden->setActive(true);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Awake:H"}));
    e->frame(kFrame);
    auto log = takeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Start:H");  // started before the physics step and frame updates
}

TEST(EngineLoop, DisabledComponentStartsWhenEnabled) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    auto* b = e->find("B")->getComponent<Recorder>();
    ASSERT_FALSE(b->enabled());
    b->setEnabled(true);
    takeLog();
    e->frame(kFrame);
    auto log = takeLog();
    EXPECT_EQ(log.front(), "Start:B");
    EXPECT_EQ(log.back(), "Update:B");
}

TEST(EngineLoop, TimeIsCappedAndScaled) {
    auto e = loadFixture("frame_order.json");
    e->frame(1.0);  // a hitch: one frame counts at most 1/3 s
    EXPECT_NEAR(e->deltaTime(), 1.0 / 3.0, 1e-6);
    e->setTimeScale(0.5f);
    e->frame(0.1);
    EXPECT_NEAR(e->deltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(e->time(), 1.0 / 3.0 + 0.05, 1e-6);
    // Real time takes neither the cap nor the scale: 1.0 + 0.1 = 1.1, while game time is 1/3 +
    // 0.05.
    EXPECT_NEAR(e->realTime(), 1.1, 1e-9);
}

TEST(EngineLoop, FixedStepsFollowGameTime) {
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    // 0.02 s steps: 60 frames of 1/60 s make 50 steps; half speed 25; frozen none.
    for (const Case c : {Case{1, 60, 50}, Case{0.5f, 60, 25}, Case{0, 60, 0}}) {
        Recorder::log().clear();
        auto e = loadFixture("frame_order.json");
        e->setTimeScale(c.scale);
        for (int i = 0; i < c.frames; ++i) e->frame(kFrame);
        int steps = 0;
        for (auto& entry : Recorder::log()) steps += entry == "FixedUpdate:A1";
        EXPECT_EQ(steps, c.steps) << "time scale " << c.scale;
        int updates = 0;
        for (auto& entry : Recorder::log()) updates += entry == "Update:A1";
        EXPECT_EQ(updates, c.frames) << "frame updates run at every time scale";
    }
}

TEST(EngineLoop, RoutinesWaitGameTimeAndStandStillAtScaleZero) {
    Recorder::log().clear();
    auto e = makeEngine();
    e->loadSceneFile(fixtureFolder() + "/frame_order.json");
    e->frame(kFrame);  // A2 routine waits 0.03 s from here
    e->setTimeScale(0);
    // 120 frames are 2 s of real time, far past the 0.03 s wait, so a routine on the real clock
    // would end here.
    for (int i = 0; i < 120; ++i) e->frame(kFrame);
    for (auto& entry : Recorder::log()) EXPECT_NE(entry, "RoutineEnd:A2");
    e->setTimeScale(1);
    // Three frames add 0.05 s of game time, enough to finish the wait; the count of 1 also rules
    // out a second resume.
    for (int i = 0; i < 3; ++i) e->frame(kFrame);
    int ends = 0;
    for (auto& entry : Recorder::log()) ends += entry == "RoutineEnd:A2";
    EXPECT_EQ(ends, 1);
}

TEST(EngineLoop, HidingAnObjectEndsItsRoutines) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    GameObject* a = e->find("A");
    a->setActive(false);
    e->frame(kFrame);
    a->setActive(true);  // showing it again does not bring the routine back
    // Twelve frames in total bring game time to 0.2 s, well past about 0.047 s, when the wait
    // would have ended.
    for (int i = 0; i < 10; ++i) e->frame(kFrame);
    for (auto& entry : Recorder::log()) EXPECT_NE(entry, "RoutineEnd:A2");
}

TEST(EngineLoop, RoutinesEndWithTheirComponent) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    GameObject* a = e->find("A");
    // The second component is the one labelled A2, whose routine is waiting. It is removed alone:
    // the object and its first component stay.
    e->destroy(a->components()[1].get());
    for (int i = 0; i < 10; ++i) e->frame(kFrame);
    for (auto& entry : Recorder::log()) EXPECT_NE(entry, "RoutineEnd:A2");
    EXPECT_EQ(a->components().size(), 1u);
}

TEST(EngineLoop, DelayedCallsRunWhenDue) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    auto* c = e->find("A child")->getComponent<Recorder>();
    c->invoke("Mark", 0.1f);
    takeLog();
    int frameOfMark = 0;
    for (int i = 1; i <= 12 && !frameOfMark; ++i) {
        e->frame(kFrame);
        // takeLog empties the log on each pass, so the entry is credited to the frame that wrote
        // it; if it never comes, frameOfMark stays 0 and the test fails.
        for (auto& entry : takeLog())
            if (entry == "Mark:C") frameOfMark = i;
    }
    EXPECT_EQ(frameOfMark, 6);  // 6/60 s = 0.1 s later
}

TEST(EngineLoop, RemovalTakesEffectAtTheEndOfTheFrameAndHandlesTestEmpty) {
    auto e = loadFixture("frame_order.json");
    TraceLog trace(*e);
    e->frame(kFrame);
    GameObject* a = e->find("A");
    // Handles are taken because a plain pointer cannot tell that its object is gone; the plain one
    // must not be followed after the next frame.
    eng::ObjectRef aRef(a), childRef(e->find("A child"));
    e->destroy(a);
    EXPECT_TRUE(aRef) << "still there until the end of the frame";
    EXPECT_EQ(e->find("A"), a);
    e->frame(kFrame);
    EXPECT_FALSE(aRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_EQ(e->find("A"), nullptr);
    // The child goes too, but the trace holds one removal, under the name of the object that was
    // asked for.
    ASSERT_EQ(trace.of("remove").size(), 1u);
    EXPECT_EQ(trace.of("remove")[0]["name"], "A");
}

TEST(EngineLoop, ManyRemovalsInAFrameKeepTheRestInOrderAndEndEachOnce) {
    // The type registry is shared by the process, so the flag keeps a repeated run of this test
    // from adding EndCounter again.
    static bool registered = false;
    if (!registered) {
        registerTestTypes();
        eng::TypeRegistry::instance().add<EndCounter>("EndCounter");
        registered = true;
    }
    EndCounter::ends().clear();
    auto e = makeEngine();
    std::vector<GameObject*> roots, kids;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(e->createObject("R" + std::to_string(i)));
        roots.back()->addComponent<EndCounter>();
    }
    for (int i = 0; i < 4; ++i) {
        kids.push_back(e->createObject("K" + std::to_string(i), roots[2]));
        kids.back()->addComponent<EndCounter>();
    }
    e->frame(kFrame);
    // K1 is due twice, by itself and as a child of R2, yet must hear OnDestroy once. The roots are
    // asked for out of scene order, which must not disturb the order of those left.
    e->destroy(kids[1]);  // a child, then its parent, in one frame
    e->destroy(roots[2]);
    e->destroy(roots[4]);
    e->destroy(roots[0]);
    e->frame(kFrame);
    std::vector<std::string> left;
    for (auto& r : e->roots()) left.push_back(r->name());
    EXPECT_EQ(left, (std::vector<std::string>{"R1", "R3", "R5"}));
    EXPECT_EQ(EndCounter::ends(),
              (std::map<std::string, int>{
                  {"K0", 1}, {"K1", 1}, {"K2", 1}, {"K3", 1}, {"R0", 1}, {"R2", 1}, {"R4", 1}}));
    e->destroy(e->roots()[1].get());
    e->frame(kFrame);
    EXPECT_EQ(e->roots().size(), 2u);
    // R3 went just before, so the teardown ends R1 and R5, which completes the 10 names: six roots
    // and four children.
    e.reset();
    EXPECT_EQ(EndCounter::ends().size(), 10u) << "teardown ends the rest";
    for (auto& [name, n] : EndCounter::ends()) EXPECT_EQ(n, 1) << name;
}

TEST(EngineLoop, TheEarliestScheduledRemovalWins) {
    struct Case {
        float first, second;
        int frame;  // the frame at whose end the object is gone (1/60 s frames)
    };
    // Delays run from the request: 0.2 s is 12 frames of 1/60 s, whether the shorter delay is
    // asked for first or second, and a delay of 0 ends the object with the next frame.
    for (const Case c : {Case{0.5f, 0.2f, 12}, Case{0.2f, 1.0f, 12}, Case{0.5f, 0.0f, 1}}) {
        auto e = loadFixture("frame_order.json");
        e->frame(kFrame);  // frame 1 at 1/60 s: the removals are asked for after it
        eng::ObjectRef b(e->find("B"));
        e->destroy(b.get(), c.first);
        e->destroy(b.get(), c.second);
        int goneAfter = 0;
        for (int i = 1; i <= 40 && !goneAfter; ++i) {
            e->frame(kFrame);
            if (!b) goneAfter = i;
        }
        EXPECT_EQ(goneAfter, c.frame) << c.first << " then " << c.second;
    }
}

TEST(EngineLoop, ObjectsCreatedDuringAFrameStartNextFrame) {
    Recorder::log().clear();
    auto e = loadFixture("frame_order.json");
    e->frame(kFrame);
    takeLog();
    GameObject* made = e->createObject("Made");
    auto* r = made->addComponent<Recorder>();
    // Awake runs inside addComponent, before the label is set below, so its entry has an empty
    // label.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"Awake:"})) << "woken at once";
    r->label = "M";
    e->frame(kFrame);
    auto log = takeLog();
    EXPECT_EQ(log.front(), "Start:M");
}
