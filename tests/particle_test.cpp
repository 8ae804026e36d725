// Particle systems: bursts and rates, lifetimes, world against local space, the emitter shapes,
// gravity, time scale, the stop action, Play and Stop, the cap, repeatable randomness, the
// quads they hand the renderer, and their scene-file fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/base/load_error.h"
#include "engine/core/template.h"
#include "engine/graphics/particle_system.h"
#include "test_support.h"

using namespace testing_support;
using eng::Color;
using eng::ParticleSystem;
using eng::Vec2;
using eng::Vec3;

namespace {

// An engine with one object "Fx" holding a system that plays on waking, set to emit nothing
// until a test says what: no rate, particles that stand still and live 10 s.
struct Rig {
    // The engine owns the object and its component. The two raw pointers below dangle once the
    // object is removed, so tests with a destroying stop action look it up by name instead.
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* object = nullptr;
    ParticleSystem* ps = nullptr;

    explicit Rig(uint64_t seed = 1) {
        engine = makeEngine();
        // Seeding comes before the component exists, so whatever the system draws from the
        // engine's generator follows from the seed alone.
        engine->random().seed(seed);
        object = engine->createObject("Fx");
        ps = object->addComponent<ParticleSystem>();
        auto& s = ps->settings();
        s.rate = 0;
        s.speed = {0, 0};
        s.lifetime = {10, 10};
        // Longer than the time any test here plays with it, so a cycle ends only in tests that set
        // a shorter duration.
        s.duration = 100;
    }
    eng::ParticleSettings& settings() { return ps->settings(); }
    // The default step of 0.25 s is exact in binary, so ages and cycle times add up without
    // rounding and can land exactly on a limit such as 0.5.
    void frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) engine->frame(seconds);
    }
    // appendGeometry adds to the list it is given; starting from an empty one leaves only this
    // system's batches in the result.
    std::vector<eng::DrawBatch> geometry() const {
        std::vector<eng::DrawBatch> out;
        ps->appendGeometry(out);
        return out;
    }
};

// Loads a scene of one object "P" whose ParticleSystem has the given fields.
std::unique_ptr<eng::Engine> sceneWithSystem(const TempDir& dir, const std::string& fields) {
    // The fields are pasted straight after the type, so a non-empty string has to begin with a
    // comma.
    const std::string scene = dir.write(
        "scene.json", R"({"objects": [{"name": "P", "components": [{"type": "ParticleSystem")" +
                          fields + "}]}]}");
    auto e = makeEngine();
    e->loadSceneFile(scene);
    // The scene is read here, not in loadSceneFile, and a bad field throws a LoadError out of this
    // helper. BadFieldsNameTheField relies on that.
    e->applyPendingLoad();
    return e;
}

}  // namespace

TEST(Particle, BurstsComeAtTheirTime) {
    Rig rig;
    rig.settings().bursts = {{0.6f, 7}, {1.1f, 3}};
    // Frame 3 covers 0.5 to 0.75 s and so contains the burst at 0.6; frame 5 covers 1.0 to 1.25 s
    // and contains the one at 1.1. Nothing dies within the test, so the counts add up to 10.
    const int expected[] = {0, 0, 7, 7, 10, 10, 10};  // after each frame of 0.25 s
    for (size_t i = 0; i < std::size(expected); ++i) {
        rig.frames(1);
        EXPECT_EQ(rig.ps->particleCount(), expected[i]) << "after frame " << i + 1;
    }
}

TEST(Particle, LoopingRepeatsTheBurstsEveryCycle) {
    struct Case {
        bool looping;
        int afterTwoSeconds;
    };
    for (const Case c : {Case{true, 8}, Case{false, 2}}) {
        Rig rig;
        rig.settings().duration = 0.5f;
        rig.settings().looping = c.looping;
        rig.settings().bursts = {{0, 1}, {0.3f, 1}};
        // Eight frames make 2 s, which is four cycles of 0.5 s. Two single-particle bursts per
        // cycle give 8 when looping, and 2 when the system stops after its first cycle.
        rig.frames(8);
        EXPECT_EQ(rig.ps->particleCount(), c.afterTwoSeconds) << "looping " << c.looping;
        EXPECT_EQ(rig.ps->isPlaying(), c.looping);
    }
}

TEST(Particle, ARateEmitsAboutThatManyPerSecond) {
    for (float rate : {10.0f, 37.0f, 100.0f, 250.0f}) {
        Rig rig;
        rig.settings().rate = rate;
        rig.frames(60, kFrame);
        // Sixty frames of kFrame come to about one second, so the count should be close to the
        // rate itself. One particle of slack covers a fraction still waiting to become a whole
        // particle.
        EXPECT_NEAR(rig.ps->particleCount(), rate, 1.0) << "rate " << rate;
    }
}

TEST(Particle, ALowFrameRateDoesNotBunchTheRateUp) {
    // Particles due part-way through a long frame have moved on by the rest of it.
    Rig rig;
    rig.settings().rate = 4;
    rig.settings().speed = {1, 1};
    // At 4 per second the first particle is due at 0.25 s, inside a frame that ends at 0.333 s, so
    // it should already be 0.083 s old when the frame is over.
    rig.frames(1, 1.0 / 3.0);
    std::vector<float> ages;
    for (const auto& p : rig.ps->particles()) ages.push_back(p.age);
    ASSERT_EQ(ages.size(), 1u);
    EXPECT_NEAR(ages[0], 1.0 / 3.0 - 0.25, 1e-5);
    rig.frames(1, 1.0 / 3.0);
    ASSERT_EQ(rig.ps->particleCount(), 2);
    // The second particle was due at 0.5 s and the frame ends at 0.667 s, which makes it 0.167 s
    // old. It sits behind the older one in the list.
    EXPECT_NEAR(rig.ps->particles()[1].age, 2.0 / 3.0 - 0.5, 1e-5);
}

TEST(Particle, TheirLifetimeEndsThem) {
    Rig rig;
    rig.settings().bursts = {{0, 5}};
    rig.settings().lifetime = {0.5f, 0.5f};
    rig.frames(1);
    EXPECT_EQ(rig.ps->particleCount(), 5);
    // The burst at time 0 has aged 0.25 s in the first frame and reaches exactly 0.5 s in this
    // one. A particle is gone as soon as its age equals its lifetime.
    rig.frames(1);
    EXPECT_EQ(rig.ps->particleCount(), 0) << "half a second old";

    Rig ranged;
    ranged.settings().bursts = {{0, 50}};
    ranged.settings().lifetime = {0.3f, 1.2f};
    // Half a second lies inside the range of 0.3 to 1.2 s, so the short-lived particles are gone
    // and the others remain.
    ranged.frames(2);
    const int halfway = ranged.ps->particleCount();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 50) << "lifetimes are spread over the range";
    for (const auto& p : ranged.ps->particles()) {
        EXPECT_GE(p.lifetime, 0.3f);
        EXPECT_LE(p.lifetime, 1.2f);
    }
    // Five frames in total make 1.25 s, just past the longest possible lifetime.
    ranged.frames(3);
    EXPECT_EQ(ranged.ps->particleCount(), 0);
}

TEST(Particle, WorldSpaceStaysBehindLocalFollows) {
    struct Case {
        eng::SimulationSpace space;
        Vec2 after;  // where the particle is once the object has moved to (5, 0) and turned
    };
    for (const Case c :
         {Case{eng::SimulationSpace::World, {1, 2}}, Case{eng::SimulationSpace::Local, {5, 0}}}) {
        Rig rig;
        rig.object->setLocalPosition({1, 2});
        rig.settings().space = c.space;
        rig.settings().bursts = {{0, 1}};
        rig.frames(1);
        ASSERT_EQ(rig.ps->particleCount(), 1);
        const auto& p = rig.ps->particles()[0];
        EXPECT_NEAR(rig.ps->worldPosition(p).x, 1, 1e-5);
        EXPECT_NEAR(rig.ps->worldPosition(p).y, 2, 1e-5);
        // The particle has no speed and was born at the object's origin. In world space it stays
        // at (1, 2); in local space it is carried to (5, 0), and the turn does not shift it
        // because it sits on the pivot.
        rig.object->setLocalPosition({5, 0});
        rig.object->setLocalRotation(45);
        rig.frames(1);
        const Vec2 at = rig.ps->worldPosition(rig.ps->particles()[0]);
        EXPECT_NEAR(at.x, c.after.x, 1e-5);
        EXPECT_NEAR(at.y, c.after.y, 1e-5);
        const auto batches = rig.geometry();
        ASSERT_EQ(batches.size(), 1u);
        const auto& v = batches[0].vertices;
        // Vertices 0 and 2 are opposite corners of the quad, so their midpoint is its centre,
        // however the quad is turned. This ties the drawn place to worldPosition.
        EXPECT_NEAR((v[0].position.x + v[2].position.x) / 2, c.after.x, 1e-5) << "drawn there";
        EXPECT_NEAR((v[0].position.y + v[2].position.y) / 2, c.after.y, 1e-5) << "drawn there";
    }
}

TEST(Particle, ABoxEmitterSpawnsWithinItsSizeAndTurnsWithTheObject) {
    Rig rig;
    rig.object->setLocalPosition({1, 2});
    rig.object->setLocalRotation(90);  // the box's long side now runs along the world's y
    rig.ps->setShape(eng::EmitterShape::Box);
    // After the turn the length of 4 reaches 2 either way along the world's y, and the thickness
    // of 0.2 reaches 0.1 either way along x. The limits in the loop below are these half sizes
    // around (1, 2).
    rig.ps->setBoxSize({4, 0.2f, 1});
    rig.settings().speed = {1, 1};
    rig.settings().bursts = {{0, 400}};
    // A very short frame is enough to release the burst at time 0 while the particles are still
    // close to where they started.
    rig.frames(1, 0.001);
    ASSERT_EQ(rig.ps->particleCount(), 400);
    float lowest = 10, highest = -10;
    int leftward = 0;
    for (const auto& p : rig.ps->particles()) {
        // Without gravity the velocity is constant, so stepping back by velocity times age
        // recovers the spawn point.
        const Vec2 start = p.position - p.velocity * p.age;
        EXPECT_LE(std::abs(start.x - 1), 0.1f + 1e-4f);
        EXPECT_LE(std::abs(start.y - 2), 2 + 1e-4f);
        lowest = std::min(lowest, start.y);
        highest = std::max(highest, start.y);
        // Off the box's faces, which after the turn face along the world's x.
        EXPECT_NEAR(std::abs(p.velocity.x), 1, 1e-4);
        EXPECT_NEAR(p.velocity.y, 0, 1e-4);
        // Away from the box's middle line: from its upper half (local +y, now the world's -x)
        // towards -x, from its lower half towards +x.
        EXPECT_GE((start.x - 1) * p.velocity.x, -1e-5f);
        // The comparison counts as 1 or 0, so this tallies the particles thrown towards -x.
        leftward += p.velocity.x < 0;
    }
    EXPECT_LT(lowest, 0.5f) << "the box is filled, not just its middle";
    EXPECT_GT(highest, 3.5f);
    // About 200 of the 400 should go each way. The wide bounds only rule out an emitter that
    // strongly favours one face.
    EXPECT_GT(leftward, 100);
    EXPECT_LT(leftward, 300) << "both faces throw particles";
}

TEST(Particle, ACircleEmitterStartsInsideOrOnTheRimMovingOutward) {
    for (bool edge : {false, true}) {
        Rig rig;
        rig.ps->setShape(eng::EmitterShape::Circle);
        rig.ps->setRadius(2);
        rig.settings().emitFromEdge = edge;
        rig.settings().speed = {1, 1};
        rig.settings().bursts = {{0, 200}};
        rig.frames(1, 0.001);
        // Starts above the radius of 2, so the first particle always replaces it.
        float nearest = 10;
        for (const auto& p : rig.ps->particles()) {
            const Vec2 start = p.position - p.velocity * p.age;
            const float r = start.length();
            nearest = std::min(nearest, r);
            EXPECT_LE(r, 2 + 1e-4f);
            if (edge) {
                EXPECT_NEAR(r, 2, 1e-4);
            }
            // Very near the centre the direction is dominated by rounding, and at the centre
            // itself the division would be by zero, so those particles are skipped.
            if (r > 1e-3f) {
                // The speed is exactly 1, so the velocity's components are the unit direction and
                // can be compared with the start point divided by its distance from the origin,
                // where the object stands.
                EXPECT_NEAR(start.x / r, p.velocity.x, 1e-3) << "outward";
                EXPECT_NEAR(start.y / r, p.velocity.y, 1e-3) << "outward";
            }
        }
        if (!edge) {
            EXPECT_LT(nearest, 1) << "the disc is filled";
        }
    }
}

TEST(Particle, APointEmitterSendsThemAllAround) {
    // The shape is left at its default, Point.
    Rig rig;
    rig.settings().speed = {2, 3};
    rig.settings().bursts = {{0, 200}};
    rig.frames(1, 0.001);
    int quadrant[4] = {0, 0, 0, 0};
    for (const auto& p : rig.ps->particles()) {
        const float speed = p.velocity.length();
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 3 + 1e-4f);
        // The index adds 1 for leftward and 2 for downward motion; a velocity of (-1, 2) lands in
        // quadrant 1 and (-1, -2) in quadrant 3.
        ++quadrant[(p.velocity.x < 0 ? 1 : 0) + (p.velocity.y < 0 ? 2 : 0)];
    }
    // An even spread would put about 50 of the 200 in each quadrant, so more than 20 leaves room
    // for chance yet catches a missing direction.
    for (int n : quadrant) EXPECT_GT(n, 20);
}

TEST(Particle, GravityPullsDownTheWorldInEitherSpace) {
    for (auto space : {eng::SimulationSpace::World, eng::SimulationSpace::Local}) {
        Rig rig;
        // With the object upside down, gravity applied along local axes would send the particle up
        // in the world, so this turn is what makes the local case meaningful.
        rig.object->setLocalRotation(180);  // local up is the world's down
        rig.settings().space = space;
        rig.settings().gravity = 2;
        rig.settings().bursts = {{0, 1}};
        rig.frames(4);
        ASSERT_EQ(rig.ps->particleCount(), 1);
        const auto& p = rig.ps->particles()[0];
        // The object stays at the origin, so the particle's negated world height is the distance
        // fallen. The expected sum starts at 1 and not 0 because each step changes the velocity
        // before it moves the particle.
        const float dropped = -rig.ps->worldPosition(p).y;
        // Stepped once per frame: 2 * 9.81 * 0.25^2 * (1 + 2 + 3 + 4).
        EXPECT_NEAR(dropped, 2 * 9.81f * 0.0625f * 10, 1e-3);
        EXPECT_NEAR(rig.ps->worldPosition(p).x, 0, 1e-4);
    }
}

TEST(Particle, TheyFollowTheGameClock) {
    Rig rig;
    rig.settings().rate = 8;
    rig.settings().speed = {1, 1};
    rig.frames(2);
    const int count = rig.ps->particleCount();
    ASSERT_GT(count, 0);
    // This is a copy of the list, not a reference, so later frames cannot change the values
    // compared against.
    const auto before = rig.ps->particles();
    // Frames still run at scale 0, but no game time passes in them, so neither ages nor the
    // emission due may advance.
    rig.engine->setTimeScale(0);
    rig.frames(10);
    EXPECT_EQ(rig.ps->particleCount(), count) << "no emission at time scale 0";
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(rig.ps->particles()[i].position, before[i].position) << "frozen";
        EXPECT_EQ(rig.ps->particles()[i].age, before[i].age);
    }
    // A 0.25 s frame at half speed is 0.125 s of game time. At 8 per second this is worth exactly
    // one new particle.
    rig.engine->setTimeScale(0.5f);
    rig.frames(1);
    EXPECT_NEAR(rig.ps->particles()[0].age, before[0].age + 0.125f, 1e-6) << "slow motion";
    EXPECT_EQ(rig.ps->particleCount(), count + 1);
}

TEST(Particle, StopActionDestroyRemovesTheObjectOnceFinished) {
    struct Case {
        eng::StopAction action;
        bool removed;
    };
    for (const Case c :
         {Case{eng::StopAction::Destroy, true}, Case{eng::StopAction::None, false}}) {
        Rig rig;
        rig.settings().duration = 0.5f;
        rig.settings().looping = false;
        rig.settings().bursts = {{0, 3}};
        rig.settings().lifetime = {1, 1};
        rig.settings().stopAction = c.action;
        // Two frames reach 0.5 s, the end of the single cycle, while the burst from time 0 still
        // has half of its 1 s lifetime left. The third frame ends at 0.75 s, and the fourth at 1.0
        // s, when the particles die and the object may go.
        rig.frames(2);
        EXPECT_FALSE(rig.ps->isPlaying()) << "the cycle is over";
        EXPECT_TRUE(rig.ps->isAlive()) << "but its particles live";
        rig.frames(1);
        EXPECT_NE(rig.engine->find("Fx"), nullptr) << "not while particles live";
        rig.frames(1);
        // Found by name because the rig's own pointers are no longer valid if the object was
        // removed. The None case proves that the stop action, and not the end of the particles
        // alone, removes it.
        EXPECT_EQ(rig.engine->find("Fx") == nullptr, c.removed);
    }
}

TEST(Particle, AStoppedDestroyingSystemGoesOnceItsParticlesDie) {
    Rig rig;
    rig.settings().rate = 8;
    rig.settings().lifetime = {0.5f, 0.5f};
    rig.settings().stopAction = eng::StopAction::Destroy;
    rig.frames(4);
    EXPECT_NE(rig.engine->find("Fx"), nullptr) << "a looping system never finishes by itself";
    // Stopped at 1.0 s, so the youngest particles can live until 1.5 s. At 1.25 s the object must
    // still be there, and at 1.5 s it must be gone.
    rig.ps->Stop();
    rig.frames(1);
    EXPECT_NE(rig.engine->find("Fx"), nullptr);
    rig.frames(2);
    EXPECT_EQ(rig.engine->find("Fx"), nullptr);
}

TEST(Particle, PlayStartsASystemThatDoesNotPlayOnAwake) {
    TempDir dir;
    auto e = sceneWithSystem(
        dir, R"(, "playOnAwake": false, "rate": 8, "lifetime": 0.5, "stopAction": "destroy")");
    // An ObjectRef turns false when its object is removed, so it can be tested where a raw pointer
    // could not.
    const eng::ObjectRef object(e->find("P"));
    auto* ps = object->getComponent<ParticleSystem>();
    // Two seconds with no particles and no playing must not count as finished, or the destroying
    // stop action would remove the object before Play is ever called.
    for (int i = 0; i < 8; ++i) e->frame(0.25);
    ASSERT_TRUE(object) << "never played, so never finished";
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
    EXPECT_EQ(ps->particleCount(), 0);
    // The actions are looked up by name through the component's type information and called
    // without an argument, so the test covers that route and not just the methods.
    const eng::ActionInfo* play = ps->type().action("Play");
    const eng::ActionInfo* stop = ps->type().action("Stop");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    play->call(*ps, nullptr);
    EXPECT_TRUE(ps->isPlaying());
    // A rate of 8 over 0.25 s gives 2 particles.
    e->frame(0.25);
    EXPECT_EQ(ps->particleCount(), 2);
    stop->call(*ps, nullptr);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    // Half a frame would have added one more at this rate, and is short enough that neither
    // particle reaches its lifetime of 0.5 s. The count therefore changes only if emission goes
    // on.
    e->frame(0.125);
    EXPECT_EQ(ps->particleCount(), 2) << "no more after Stop";
}

TEST(Particle, PlayAfterAFinishedCycleStartsOver) {
    Rig rig;
    rig.settings().duration = 0.5f;
    rig.settings().looping = false;
    rig.settings().bursts = {{0.25f, 2}};
    // Three frames pass the end of the 0.5 s cycle, so the system has stopped by itself. Its two
    // particles live 10 s and stay in the counts that follow.
    rig.frames(3);
    EXPECT_EQ(rig.ps->particleCount(), 2);
    EXPECT_FALSE(rig.ps->isPlaying());
    rig.ps->Play();
    // The new cycle now stands at exactly 0.25 s, the burst's own time, yet the burst has not
    // come. A frame releases bursts from its start up to, but not including, its end.
    rig.frames(1);
    EXPECT_EQ(rig.ps->particleCount(), 2) << "the burst waits for its time in the new cycle";
    // If this call restarted the cycle, the next frame would again end at 0.25 s and the count
    // would stay at 2.
    rig.ps->Play();
    EXPECT_NEAR(rig.ps->cycleTime(), 0.25f, 1e-6) << "Play while playing changes nothing";
    rig.frames(1);
    EXPECT_EQ(rig.ps->particleCount(), 4);
    EXPECT_FALSE(rig.ps->isPlaying());
}

TEST(Particle, MaxParticlesCaps) {
    Rig rig;
    rig.settings().maxParticles = 20;
    rig.settings().bursts = {{0, 50}};
    rig.settings().rate = 30;
    rig.frames(1);
    EXPECT_EQ(rig.ps->particleCount(), 20);
    // The particles live 10 s, so no place becomes free and the rate of 30 per second must add
    // nothing.
    rig.frames(4);
    EXPECT_EQ(rig.ps->particleCount(), 20);
}

TEST(Particle, ARunawayRateOrBurstSetByCodeStaysWithinTheCap) {
    // Far beyond what a file may give: a float that counts particles one by one from such a rate
    // never gets below 1, and a list of due particles that long fills the memory.
    const struct {
        const char* what;
        float rate;
        int burst;
    } cases[] = {{"rate", 4e9f, 0}, {"burst", 0, 2000000000}};
    for (const auto& c : cases) {
        // Adds the name of the case to any failure reported in this pass of the loop.
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.settings().maxParticles = 500;
        // At 4e9 per second a frame of 0.25 s makes 1e9 particles due. Neighbouring floats are 64
        // apart at that size, so subtracting 1 leaves the value as it was.
        rig.settings().rate = c.rate;
        rig.settings().bursts = {{0, c.burst}};
        // The system loops, so the eight frames go through four cycles and the burst comes round
        // again with the list already full. Two bursts of 2000000000 would together exceed a
        // 32-bit int.
        rig.settings().duration = 0.5f;
        rig.frames(8);
        EXPECT_EQ(rig.ps->particleCount(), 500);
    }
}

TEST(Particle, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        Rig rig(seed);
        rig.ps->setShape(eng::EmitterShape::Circle);
        rig.settings().rate = 30;
        rig.settings().speed = {1, 4};
        rig.settings().size = {0.1f, 0.5f};
        rig.settings().lifetime = {1, 3};
        rig.settings().startColor2 = Color{0, 0, 1, 1};
        rig.frames(20, kFrame);
        // The lambda returns the list by value, so the particles outlive the rig, which is
        // destroyed here.
        return rig.ps->particles();
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Has to be an ASSERT, since the loop below uses a's indices for b.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Runs with different seeds may also differ in length, which already counts as a difference; c
    // is therefore only read while the index is within it.
    bool differs = a.size() != c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position) << i;
        EXPECT_EQ(a[i].velocity, b[i].velocity) << i;
        EXPECT_EQ(a[i].size, b[i].size) << i;
        EXPECT_EQ(a[i].lifetime, b[i].lifetime) << i;
        EXPECT_EQ(a[i].color, b[i].color) << i;
        if (i < c.size()) differs = differs || !(a[i].position == c[i].position);
    }
    EXPECT_TRUE(differs) << "another seed gives other particles";
}

TEST(Particle, StartValuesLieInTheirRanges) {
    Rig rig;
    rig.settings().size = {0.2f, 0.6f};
    rig.settings().startColor = {1, 0, 0, 1};
    // With a second colour set, each particle starts somewhere between the two.
    rig.settings().startColor2 = Color{0, 0, 1, 0.5f};
    rig.settings().bursts = {{0, 300}};
    rig.frames(1);
    // Each extreme starts at the far end from what it looks for, so the first particles replace
    // it.
    float reddest = 0, bluest = 0, smallest = 1, largest = 0;
    for (const auto& p : rig.ps->particles()) {
        EXPECT_NEAR(p.color.r + p.color.b, 1, 1e-5) << "on the way from one colour to the other";
        EXPECT_EQ(p.color.g, 0);
        // One random fraction has to drive the four channels together. At 0.4 of the way red is
        // 0.6, blue 0.4 and alpha 0.8; separate draws per channel would break this relation.
        EXPECT_NEAR(p.color.a, 1 - 0.5f * p.color.b, 1e-5);
        reddest = std::max(reddest, p.color.r);
        bluest = std::max(bluest, p.color.b);
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.6f);
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
    }
    // The range checks alone would pass if the particles were identical, so these four make sure
    // that both ends of each range are approached.
    EXPECT_GT(reddest, 0.9f);
    EXPECT_GT(bluest, 0.9f);
    EXPECT_LT(smallest, 0.3f);
    EXPECT_GT(largest, 0.5f);
}

TEST(Particle, QuadsFollowSizeAndColourOverLife) {
    Rig rig;
    rig.object->setLocalPosition({3, 4});
    rig.settings().bursts = {{0, 1}};
    rig.settings().lifetime = {1, 1};
    rig.settings().size = {2, 2};
    // A factor on the start size that runs from 1 at birth to 0 at death.
    rig.settings().sizeOverLife = {1, 0};
    rig.settings().startColor = {1, 0.5f, 1, 1};
    // Compared with white, this fades blue and alpha to nothing over the particle's life and
    // leaves red and green alone.
    rig.settings().endColor = {1, 1, 0, 0};
    rig.ps->setMaterial(rig.engine->resources().load<eng::Material>("Material/Glow"));
    rig.ps->setSortingLayer(eng::SortingLayer::Foreground);
    rig.ps->setSortingOrder(9);
    rig.frames(1);  // a quarter of its life
    const auto batches = rig.geometry();
    ASSERT_EQ(batches.size(), 1u);
    const eng::DrawBatch& b = batches[0];
    EXPECT_EQ(b.blend, eng::BlendMode::Additive);
    EXPECT_EQ(b.texture, rig.ps->material()->picture->file);
    EXPECT_EQ(b.layer, 2);
    EXPECT_EQ(b.order, 9);
    ASSERT_EQ(b.vertices.size(), 4u);
    // Four shared corners and six indices make the two triangles of one quad.
    EXPECT_EQ(b.indices.size(), 6u);
    // 2 * (1 - 0.25) across, centred on the object (quads go out top left, top right, bottom
    // right, bottom left).
    EXPECT_NEAR(b.vertices[3].position.x, 3 - 0.75f, 1e-5);
    EXPECT_NEAR(b.vertices[3].position.y, 4 - 0.75f, 1e-5);
    EXPECT_NEAR(b.vertices[1].position.x, 3 + 0.75f, 1e-5);
    EXPECT_NEAR(b.vertices[1].position.y, 4 + 0.75f, 1e-5);
    // Start colour, times the way to endColor (0.75 of white left), times the material's colour.
    const Color c = b.vertices[0].color;
    // The three factors are multiplied channel by channel, giving 1, 0.25, 0.1875 and 0.6 for red,
    // green, blue and alpha.
    EXPECT_NEAR(c.r, 1 * 1 * 1, 1e-5);
    EXPECT_NEAR(c.g, 0.5f * 1 * 0.5f, 1e-5);
    EXPECT_NEAR(c.b, 1 * 0.75f * 0.25f, 1e-5);
    EXPECT_NEAR(c.a, 1 * 0.75f * 0.8f, 1e-5);
    EXPECT_EQ(b.vertices[0].uv, (Vec2{0, 0})) << "the whole picture on each particle";
    // Vertex 0 is the top left corner and vertex 2 the bottom right, so texture coordinates grow
    // downwards from the picture's top.
    EXPECT_EQ(b.vertices[2].uv, (Vec2{1, 1}));
}

TEST(Particle, OneQuadPerParticlePlainWithoutAMaterialNoneSwitchedOff) {
    Rig rig;
    rig.settings().bursts = {{0, 12}};
    // No batch at all is expected here, rather than one without vertices.
    EXPECT_TRUE(rig.geometry().empty()) << "no particles yet";
    rig.frames(1);
    auto batches = rig.geometry();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), 12u * 4);
    EXPECT_EQ(batches[0].indices.size(), 12u * 6);
    EXPECT_EQ(batches[0].texture, "");
    EXPECT_EQ(batches[0].blend, eng::BlendMode::Normal);
    rig.ps->setEnabled(false);
    EXPECT_TRUE(rig.geometry().empty());
    // Switched on again first, so that the last check depends on the object's active state alone.
    rig.ps->setEnabled(true);
    rig.object->setActive(false);
    EXPECT_TRUE(rig.geometry().empty());
}

TEST(Particle, ReadsItsFields) {
    TempDir dir;
    auto e = sceneWithSystem(dir, R"(, "duration": 2, "looping": false, "rate": 3,
        "bursts": [{"time": 0.5, "count": 4}, {"time": 1, "count": 0}], "shape": "box",
        "radius": 0.5, "emitFromEdge": true, "boxSize": [3, 0.1, 1], "lifetime": [0.5, 1.5],
        "speed": 2, "size": [0.1, 0.3], "startColor": [1, 0, 0, 1], "startColor2": [0, 1, 0, 1],
        "sizeOverLife": [1, 0.5], "endColor": [1, 1, 1, 0], "gravity": 0.5,
        "simulationSpace": "local", "playOnAwake": false, "maxParticles": 64,
        "stopAction": "destroy", "material": "Material/Glow", "sortingLayer": "Foreground",
        "sortingOrder": 3)");
    auto* ps = e->find("P")->getComponent<ParticleSystem>();
    const eng::ParticleSettings& s = ps->settings();
    EXPECT_EQ(s.duration, 2);
    EXPECT_FALSE(s.looping);
    EXPECT_EQ(s.rate, 3);
    // A burst of count 0 is valid and is kept in the list.
    EXPECT_EQ(s.bursts, (std::vector<eng::ParticleBurst>{{0.5f, 4}, {1, 0}}));
    EXPECT_EQ(s.shape, eng::EmitterShape::Box);
    EXPECT_EQ(s.radius, 0.5f);
    EXPECT_TRUE(s.emitFromEdge);
    EXPECT_EQ(s.boxSize, (Vec3{3, 0.1f, 1}));
    EXPECT_EQ(s.lifetime, (eng::FloatRange{0.5f, 1.5f}));
    // A single number stands for a range whose two ends are equal; the lifetime above was given as
    // a pair.
    EXPECT_EQ(s.speed, (eng::FloatRange{2, 2}));
    EXPECT_EQ(s.size, (eng::FloatRange{0.1f, 0.3f}));
    EXPECT_EQ(s.startColor, (Color{1, 0, 0, 1}));
    // An ASSERT, because the next line reads the optional's value.
    ASSERT_TRUE(s.startColor2.has_value());
    EXPECT_EQ(*s.startColor2, (Color{0, 1, 0, 1}));
    EXPECT_EQ(s.sizeOverLife, (Vec2{1, 0.5f}));
    EXPECT_EQ(s.endColor, (Color{1, 1, 1, 0}));
    EXPECT_EQ(s.gravity, 0.5f);
    EXPECT_EQ(s.space, eng::SimulationSpace::Local);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_EQ(s.maxParticles, 64);
    EXPECT_EQ(s.stopAction, eng::StopAction::Destroy);
    ASSERT_NE(ps->material(), nullptr);
    EXPECT_EQ(ps->material()->path, "Material/Glow");
    EXPECT_EQ(ps->sortingLayer(), eng::SortingLayer::Foreground);
    EXPECT_EQ(ps->sortingOrder(), 3);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(Particle, DefaultsWhenFieldsAreLeftOut) {
    TempDir dir;
    // The component is written with nothing but its type, so the values below come from
    // ParticleSettings or the loader and not from Rig, which overrides several of them.
    auto e = sceneWithSystem(dir, "");
    auto* ps = e->find("P")->getComponent<ParticleSystem>();
    const eng::ParticleSettings& s = ps->settings();
    EXPECT_EQ(s.duration, 5);
    EXPECT_TRUE(s.looping);
    EXPECT_EQ(s.rate, 10);
    EXPECT_TRUE(s.bursts.empty());
    EXPECT_EQ(s.shape, eng::EmitterShape::Point);
    EXPECT_EQ(s.lifetime, (eng::FloatRange{5, 5}));
    EXPECT_FALSE(s.startColor2.has_value());
    // White leaves the colour unchanged over a particle's life.
    EXPECT_EQ(s.endColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(s.gravity, 0);
    EXPECT_EQ(s.space, eng::SimulationSpace::World);
    EXPECT_TRUE(s.playOnAwake);
    EXPECT_EQ(s.stopAction, eng::StopAction::None);
    EXPECT_EQ(ps->material(), nullptr);
    EXPECT_EQ(ps->sortingLayer(), eng::SortingLayer::Default);
    EXPECT_TRUE(ps->isPlaying()) << "plays on waking";
}

TEST(Particle, BadFieldsNameTheField) {
    struct Case {
        const char* fields;
        std::vector<const char*> message;
    };
    // The rows mix wrong types, values out of range, unknown names and unknown fields. For bursts
    // the message must also give the position of the bad entry, counted from 0, so a fault in the
    // second is 'burst 1'.
    const Case cases[] = {
        {R"(, "duration": 0)", {"field 'ParticleSystem.duration'", "above 0"}},
        {R"(, "rate": -1)", {"field 'ParticleSystem.rate'", "below 0"}},
        {R"(, "rate": "fast")", {"field 'ParticleSystem.rate'", "expected a number"}},
        {R"(, "shape": "cone")",
         {"field 'ParticleSystem.shape'", "unknown shape 'cone'",
          "\"point\", \"circle\", \"box\""}},
        {R"(, "simulationSpace": "screen")",
         {"field 'ParticleSystem.simulationSpace'", "unknown simulationSpace 'screen'"}},
        {R"(, "stopAction": "disable")",
         {"field 'ParticleSystem.stopAction'", "unknown stopAction 'disable'"}},
        {R"(, "lifetime": 0)", {"field 'ParticleSystem.lifetime'", "above 0"}},
        {R"(, "lifetime": [2, 1])", {"field 'ParticleSystem.lifetime'", "min is above its max"}},
        {R"(, "speed": [1, 2, 3])", {"field 'ParticleSystem.speed'", "[x, y]"}},
        {R"(, "size": [-1, 1])", {"field 'ParticleSystem.size'", "below 0"}},
        {R"(, "boxSize": [1, -1, 1])", {"field 'ParticleSystem.boxSize'", "below 0"}},
        {R"(, "radius": -2)", {"field 'ParticleSystem.radius'", "below 0"}},
        {R"(, "sizeOverLife": [1, -0.5])", {"field 'ParticleSystem.sizeOverLife'", "below 0"}},
        {R"(, "maxParticles": -1)", {"field 'ParticleSystem.maxParticles'", "below 0"}},
        {R"(, "maxParticles": 2.5)", {"field 'ParticleSystem.maxParticles'", "integer"}},
        {R"(, "bursts": {"time": 0})", {"field 'ParticleSystem.bursts'", "list"}},
        {R"(, "bursts": [{"time": 0, "count": 2}, {"time": -1, "count": 2}])",
         {"field 'ParticleSystem.bursts'", "burst 1", "time"}},
        {R"(, "bursts": [{"time": 0, "count": 1.5}])",
         {"field 'ParticleSystem.bursts'", "burst 0", "count"}},
        {R"(, "bursts": [{"time": 0, "count": 1, "every": 2}])",
         {"field 'ParticleSystem.bursts'", "burst 0"}},
        {R"(, "startColor2": [1])", {"field 'ParticleSystem.startColor2'", "[r, g, b]"}},
        {R"(, "playOnAwake": 1)", {"field 'ParticleSystem.playOnAwake'", "true or false"}},
        {R"(, "sortingLayer": "Top")",
         {"field 'ParticleSystem.sortingLayer'", "unknown sorting layer"}},
        {R"(, "emissionRate": 5)", {"field 'ParticleSystem.emissionRate'", "unknown field"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Copied because the case is const and the scene's file name, expected in each message,
        // still has to be added.
        std::vector<const char*> parts = c.message;
        parts.push_back("scene.json");
        // The load is passed as a lambda so that the exception is thrown inside expectLoadError.
        expectLoadError([&] { sceneWithSystem(dir, c.fields); }, c.fields, parts);
    }
}

TEST(Particle, TemplatesThatBurstAndGoAwayLeaveNothingBehind) {
    TempDir dir;
    dir.write("Fx/Puff.json",
              R"({"objects": [{"name": "Puff", "components": [{"type": "ParticleSystem",
        "duration": 0.25, "looping": false, "rate": 0, "bursts": [{"time": 0, "count": 6}],
        "lifetime": 0.5, "speed": 1, "stopAction": "destroy"}]}]})");
    auto e = makeEngine(dir.path());
    auto puff = e->resources().load<eng::Template>("Fx/Puff");
    ASSERT_NE(puff, nullptr);
    e->frame(kFrame);
    // Placed at (2, 0, 0) with no rotation. The copy has its own system, whose cycle begins when
    // it is made.
    eng::GameObject* copy = e->instantiate(*puff, {2, 0, 0}, 0);
    // The raw pointer is used only while the object is known to exist; after the removal the
    // reference alone can be asked.
    const eng::ObjectRef ref(copy);
    e->frame(0.125);
    ASSERT_TRUE(ref);
    EXPECT_EQ(copy->getComponent<ParticleSystem>()->particleCount(), 6);
    // With the frame above this makes 0.875 s, well past both the 0.25 s cycle and the 0.5 s that
    // the particles live.
    for (int i = 0; i < 6; ++i) e->frame(0.125);
    EXPECT_FALSE(ref) << "removed once its particles died";
}
