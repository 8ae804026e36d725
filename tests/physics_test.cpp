// The physics module: trigger contacts (exact at bullet speed, in the order they were reached,
// once per overlap, only between the colliders that may report), colliders joining the body above
// them, shapes that change and scale, hinges with motors, and the scene-file fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/load_error.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "test_support.h"

using namespace testing_support;
using eng::BoxCollider;
using eng::CircleCollider;
using eng::Collider;
using eng::EdgeCollider;
using eng::GameObject;
using eng::HingeJoint;
using eng::Rigidbody;
using eng::RigidbodyConstraints;
using eng::RigidbodyType;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr double kStep = 0.02;  // one frame, one physics step

// Every trigger contact its object receives, as the other object's name; and all of them, in the
// order they were handed out, as "receiver<other".
class TriggerLog : public eng::Component {
public:
    std::vector<std::string> others;
    static std::vector<std::string>& all() {
        static std::vector<std::string> entries;
        return entries;
    }
    void OnTriggerEnter(Collider& other) override {
        others.push_back(other.gameObject().name());
        all().push_back(gameObject().name() + "<" + other.gameObject().name());
    }
};

// Moves its object along its own x axis every physics step, as bullets do.
class StepMover : public eng::Component {
public:
    float speed = 200;
    void FixedUpdate() override {
        GameObject& o = gameObject();
        const Vec2 step = o.right() * (speed * engine().deltaTime());
        o.setPosition(o.position() + Vec3{step.x, step.y, 0});
    }
};

// Hides its object at its first trigger contact, as a bullet that breaks on what it hits.
class HideOnTrigger : public eng::Component {
public:
    void OnTriggerEnter(Collider&) override { gameObject().setActive(false); }
};

// Stops where it first touches something, as a bullet that hits a wall does, and stops moving.
class StopOnTrigger : public eng::Component {
public:
    bool stopped = false;
    void OnTriggerEnter(Collider&) override {
        if (stopped) return;
        if (auto* own = getComponent<Collider>())
            stopped = engine().system<eng::PhysicsSystem>()->stopAtContact(*own);
        if (auto* mover = getComponent<StepMover>()) mover->speed = 0;
    }
};

void registerPhysicsTestTypes() {
    registerTestTypes();
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = eng::TypeRegistry::instance();
    r.add<TriggerLog>("PhysicsTestLog");
    r.add<StepMover>("PhysicsTestMover").field("speed", &StepMover::speed);
    r.add<HideOnTrigger>("PhysicsTestHideOnTrigger");
    r.add<StopOnTrigger>("PhysicsTestStopOnTrigger");
}

Vec2 direction(float degrees) {
    return {std::cos(degrees * eng::kDegToRad), std::sin(degrees * eng::kDegToRad)};
}

// A scene built in code. Objects are placed before their physics components are added: a body's
// first sweep starts where its object was when it joined the world.
struct Scene {
    std::unique_ptr<eng::Engine> engine;

    Scene() {
        registerPhysicsTestTypes();
        TriggerLog::all().clear();
        engine = makeEngine();
    }

    GameObject* object(const std::string& name, Vec2 at, float rotation = 0,
                       GameObject* parent = nullptr) {
        GameObject* o = engine->createObject(name, parent);
        o->setPosition({at.x, at.y, 0});
        o->setRotation(rotation);
        o->addComponent<TriggerLog>();
        return o;
    }
    GameObject* box(const std::string& name, Vec2 at, float rotation, Vec2 size,
                    bool trigger = true) {
        GameObject* o = object(name, at, rotation);
        auto* b = o->addComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }
    GameObject* circle(const std::string& name, Vec2 at, float radius, bool trigger = true) {
        GameObject* o = object(name, at);
        auto* c = o->addComponent<CircleCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return o;
    }
    static Rigidbody* body(GameObject* o, RigidbodyType type) {
        auto* rb = o->addComponent<Rigidbody>();
        rb->bodyType = type;
        rb->gravityScale = 0;
        return rb;
    }
    // A kinematic circle of radius 0.2 moved `speed` units a second along `angle`, as a bullet.
    GameObject* bullet(const std::string& name, Vec2 at, float angle, float speed = 200,
                       bool trigger = true) {
        GameObject* o = object(name, at, angle);
        auto* c = o->addComponent<CircleCollider>();
        c->radius = 0.2f;
        c->isTrigger = trigger;
        body(o, RigidbodyType::Kinematic);
        o->addComponent<StepMover>()->speed = speed;
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kStep);
    }
    static const std::vector<std::string>& log(GameObject* o) {
        return o->getComponent<TriggerLog>()->others;
    }
    static void moveTo(GameObject* o, Vec2 at) { o->setPosition({at.x, at.y, 0}); }
};

using Names = std::vector<std::string>;

}  // namespace

// --- trigger contacts at speed -------------------------------------------------------------------

TEST(PhysicsTriggers, ABulletNeverTunnelsThroughAThinWall) {
    struct Case {
        float angle;     // of the bullet's path, degrees
        float distance;  // from the start to the wall's centre, along the path
        float lateral;   // of the wall's centre off the path
        float tilt;      // of the wall against square-on
        bool bulletTrigger;
        int hits;
    };
    // 4 units a step: walls at 5, 6.02 and 8 sit inside, just past and exactly at a step's end.
    // The wall is 0.13 by 2 and the bullet's radius 0.2: off the path by up to 1.2 it is touched.
    const Case cases[] = {
        {0, 5.0f, 0, 0, true, 1},    {0, 6.02f, 0, 0, true, 1},    {0, 8.0f, 0, 0, true, 1},
        {37, 7.93f, 0, 0, true, 1},  {90, 4.1f, 0, 0, true, 1},    {-145, 10.3f, 0, 0, true, 1},
        {200, 5.5f, 0, 30, true, 1}, {15, 6.7f, 0, 60, false, 1},  {0, 6, 1.15f, 0, true, 1},
        {0, 6, 1.25f, 0, true, 0},   {63, 9, -1.19f, 0, false, 1}, {63, 9, -1.21f, 0, true, 0},
        {120, 2.5f, 0, 0, true, 1},  // reached within the bullet's first step
    };
    for (const Case& c : cases) {
        Scene s;
        const Vec2 along = direction(c.angle);
        const Vec2 across = direction(c.angle + 90);
        GameObject* wall =
            s.box("Wall", along * c.distance + across * c.lateral, c.angle + c.tilt, {0.13f, 2});
        GameObject* shot = s.bullet("Bullet", {0, 0}, c.angle, 200, c.bulletTrigger);
        s.steps(6);  // 24 units: well past the wall
        const Names expectWall(c.hits, "Bullet"), expectBullet(c.hits, "Wall");
        EXPECT_EQ(Scene::log(wall), expectWall) << "angle " << c.angle << " distance " << c.distance
                                                << " lateral " << c.lateral << " tilt " << c.tilt;
        EXPECT_EQ(Scene::log(shot), expectBullet)
            << "angle " << c.angle << " distance " << c.distance;
    }
}

TEST(PhysicsTriggers, TheNearerOfTwoTriggersOnThePathComesFirst) {
    struct Case {
        float angle;
        float nearAt, farAt;  // both inside one step of 4 units (the second step: 4 to 8)
        bool nearIsBox;
    };
    for (const Case c : {Case{0, 5.0f, 7.0f, true}, Case{90, 4.8f, 5.6f, false},
                         Case{200, 6.1f, 7.6f, true}, Case{-30, 1.0f, 3.0f, false}}) {
        Scene s;
        const Vec2 along = direction(c.angle);
        // The far one is made first, so scene order alone would put it first.
        GameObject* far = s.box("Far", along * c.farAt, c.angle, {0.13f, 1});
        GameObject* near = c.nearIsBox ? s.box("Near", along * c.nearAt, c.angle, {0.13f, 1})
                                       : s.circle("Near", along * c.nearAt, 0.2f);
        GameObject* shot = s.bullet("Bullet", {0, 0}, c.angle);
        s.steps(3);
        EXPECT_EQ(Scene::log(shot), (Names{"Near", "Far"})) << "angle " << c.angle;
        EXPECT_EQ(TriggerLog::all(),
                  (Names{"Bullet<Near", "Near<Bullet", "Bullet<Far", "Far<Bullet"}))
            << "angle " << c.angle;
        EXPECT_EQ(Scene::log(near).size(), 1u);
        EXPECT_EQ(Scene::log(far).size(), 1u);
    }
}

TEST(PhysicsTriggers, TwoMovingBodiesMeetOnlyWhereTheyAreAtTheSameTime) {
    struct Case {
        float bStartY;
        int hits;
    };
    // A crosses (-2, 0) to (2, 0) while B climbs the y axis in the same step: from -2 they meet at
    // the origin half way; from -4 B reaches the origin only when A has gone (each passes the
    // other's end or start pose, which a test against either pose alone would count).
    for (const Case c : {Case{-2, 1}, Case{-4, 0}}) {
        Scene s;
        GameObject* a = s.bullet("A", {-2, 0}, 0);
        GameObject* b = s.bullet("B", {0, c.bStartY}, 90);
        s.steps(1);
        EXPECT_EQ(Scene::log(a), Names(c.hits, "B")) << "B from " << c.bStartY;
        EXPECT_EQ(Scene::log(b), Names(c.hits, "A")) << "B from " << c.bStartY;
    }
}

TEST(PhysicsTriggers, OnlyPairsWithATriggerAndAMovingBodyReport) {
    enum Body { None, Static, Kinematic, Dynamic };
    struct Case {
        Body a, b;
        bool aTrigger, bTrigger;
        int hits;
    };
    const Case cases[] = {
        {Kinematic, None, true, false, 1},  {Kinematic, None, false, true, 1},
        {Kinematic, Static, true, true, 1}, {Kinematic, Kinematic, true, false, 1},
        {Dynamic, None, true, true, 1},     {None, None, true, true, 0},
        {Static, None, true, true, 0},      {Kinematic, None, false, false, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* a = s.circle("A", {0, 0}, 0.5f, c.aTrigger);
        GameObject* b = s.circle("B", {0.6f, 0}, 0.5f, c.bTrigger);
        for (auto [o, type] : {std::pair{a, c.a}, std::pair{b, c.b}}) {
            if (type == Static) Scene::body(o, RigidbodyType::Static);
            if (type == Kinematic) Scene::body(o, RigidbodyType::Kinematic);
            if (type == Dynamic) Scene::body(o, RigidbodyType::Dynamic);
        }
        s.steps(3);
        EXPECT_EQ(Scene::log(a), Names(c.hits, "B")) << "case " << (&c - cases);
        EXPECT_EQ(Scene::log(b), Names(c.hits, "A")) << "case " << (&c - cases);
    }
}

TEST(PhysicsTriggers, OneReportPerOverlapAndAgainAfterSeparating) {
    Scene s;
    GameObject* zone = s.box("Zone", {0, 0}, 0, {2, 2});
    GameObject* ball = s.circle("Ball", {0, 0}, 0.3f);
    Scene::body(ball, RigidbodyType::Kinematic);
    s.steps(1);
    EXPECT_EQ(Scene::log(zone), Names{"Ball"}) << "a new body reports what it overlaps at once";
    for (float x : {0.2f, 0.4f, -0.5f}) {  // moving about inside
        Scene::moveTo(ball, {x, 0});
        s.steps(1);
    }
    s.steps(3);  // standing still inside
    EXPECT_EQ(Scene::log(zone).size(), 1u);
    auto* physics = s.engine->system<eng::PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
    const Collider& zoneShape = *zone->getComponent<Collider>();
    const Collider& ballShape = *ball->getComponent<Collider>();
    EXPECT_TRUE(physics->touching(zoneShape, ballShape));
    Scene::moveTo(ball, {0, 5});
    s.steps(2);
    EXPECT_EQ(Scene::log(zone).size(), 1u) << "leaving reports nothing";
    EXPECT_FALSE(physics->touching(ballShape, zoneShape));
    Scene::moveTo(ball, {0.9f, 0.9f});  // just touching a corner
    s.steps(1);
    EXPECT_EQ(Scene::log(zone), (Names{"Ball", "Ball"}));
    EXPECT_EQ(Scene::log(ball), (Names{"Zone", "Zone"}));
}

TEST(PhysicsTriggers, AStaticColliderMovedByItsScriptSweepsToo) {
    Scene s;
    GameObject* ball = s.circle("Ball", {0, 0}, 0.3f);
    Scene::body(ball, RigidbodyType::Kinematic);
    GameObject* wall = s.box("Wall", {-5, 0}, 0, {0.13f, 2});  // no body: it follows its transform
    s.steps(1);
    EXPECT_TRUE(Scene::log(ball).empty());
    Scene::moveTo(wall, {5, 0});  // jumps across the ball in one step
    s.steps(1);
    EXPECT_EQ(Scene::log(ball), Names{"Wall"});
    EXPECT_EQ(Scene::log(wall), Names{"Ball"});
}

TEST(PhysicsTriggers, ATeleportMeetsOnlyWhatItLandsOn) {
    struct Case {
        const char* what;
        bool teleport;  // else moved by setting the position
        bool carrier;   // the wall's parent goes, not the bullet
        Vec2 to;
        Names bulletMeets;
    };
    // A bullet standing at the origin; a wall (under a carrier) at x = 5; a zone round (10, 0).
    const Case cases[] = {
        {"bullet moved across the wall into the zone", false, false, {10, 0}, {"Wall", "Zone"}},
        {"bullet teleported across the wall into the zone", true, false, {10, 0}, {"Zone"}},
        {"bullet teleported across the wall to open ground", true, false, {7.5f, 0}, {}},
        {"wall moved across the bullet", false, true, {-10, 0}, {"Wall"}},
        {"wall teleported across the bullet", true, true, {-10, 0}, {}},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* carrier = s.object("Carrier", {0, 0});
        GameObject* wall = s.box("Wall", {5, 0}, 0, {0.13f, 2});
        wall->setParent(carrier);
        s.box("Zone", {10, 0}, 0, {2, 2});
        GameObject* shot = s.bullet("Bullet", {0, 0}, 0, 0);
        s.steps(1);
        GameObject* jumper = c.carrier ? carrier : shot;
        const Vec3 to{c.to.x, c.to.y, 0};
        if (c.teleport) {
            jumper->teleport(to);
        } else {
            jumper->setPosition(to);
        }
        s.steps(2);
        EXPECT_EQ(Scene::log(shot), c.bulletMeets) << c.what;
    }
    // Landing again inside a zone it stands in is no new overlap; leaving and landing is.
    Scene s;
    GameObject* zone = s.box("Zone", {10, 0}, 0, {2, 2});
    GameObject* shot = s.bullet("Bullet", {10, 0}, 0, 0);
    s.steps(1);
    shot->teleport({10.5f, 0.5f, 0});
    s.steps(1);
    EXPECT_EQ(Scene::log(zone), Names{"Bullet"});
    shot->teleport({0, 0, 0});
    s.steps(1);
    shot->teleport({9.5f, 0, 0});
    s.steps(1);
    EXPECT_EQ(Scene::log(zone), (Names{"Bullet", "Bullet"}));
}

TEST(PhysicsTriggers, AStillColliderSwitchedBetweenSolidAndTriggerIsStillMet) {
    // Solid, it stands in Box2D's world (things collide with it); a trigger, only in the contact
    // search. Either way a bullet meets it, and after each switch as well.
    Scene s;
    GameObject* wall = s.box("Wall", {6, 0}, 0, {0.13f, 3}, false);
    auto* box = wall->getComponent<BoxCollider>();
    int shot = 0;
    for (bool trigger : {false, true, false}) {
        box->isTrigger = trigger;
        GameObject* bullet = s.bullet("Bullet " + std::to_string(shot++), {0, 0}, 0);
        s.steps(3);
        EXPECT_EQ(Scene::log(bullet), Names{"Wall"}) << (trigger ? "trigger" : "solid");
        s.engine->destroy(bullet);
        s.steps(1);
    }
    EXPECT_EQ(Scene::log(wall).size(), 3u);
}

TEST(PhysicsTriggers, HiddenRemovedAndDisabledCollidersTakeNoPart) {
    struct Case {
        const char* what;
        void (*off)(GameObject* wall, eng::Engine& e);
        void (*on)(GameObject* wall);
    };
    const Case cases[] = {
        {"hidden", [](GameObject* w, eng::Engine&) { w->setActive(false); },
         [](GameObject* w) { w->setActive(true); }},
        {"parent hidden", [](GameObject* w, eng::Engine&) { w->parent()->setActive(false); },
         [](GameObject* w) { w->parent()->setActive(true); }},
        {"collider disabled",
         [](GameObject* w, eng::Engine&) { w->getComponent<Collider>()->setEnabled(false); },
         [](GameObject* w) { w->getComponent<Collider>()->setEnabled(true); }},
        {"removed", [](GameObject* w, eng::Engine& e) { e.destroy(w); }, nullptr},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* holder = s.engine->createObject("Holder");
        GameObject* wall = s.box("Wall", {6, 0}, 0, {0.13f, 2});
        wall->setParent(holder);
        s.steps(1);
        c.off(wall, *s.engine);
        s.steps(1);
        GameObject* first = s.bullet("First", {0, 0}, 0);
        s.steps(4);
        EXPECT_TRUE(Scene::log(first).empty()) << c.what;
        if (!c.on) continue;
        EXPECT_TRUE(Scene::log(wall).empty()) << c.what;
        c.on(wall);
        GameObject* second = s.bullet("Second", {0, 0}, 0);
        s.steps(4);
        EXPECT_EQ(Scene::log(second), Names{"Wall"}) << c.what << ", back on";
        EXPECT_EQ(Scene::log(wall), Names{"Second"}) << c.what << ", back on";
    }
}

TEST(PhysicsTriggers, AContactEarlierInTheBatchCanCancelALaterOne) {
    Scene s;
    GameObject* far = s.box("Far", {7, 0}, 0, {0.13f, 1});
    GameObject* near = s.box("Near", {5, 0}, 0, {0.13f, 1});
    GameObject* shot = s.bullet("Bullet", {0, 0}, 0);
    shot->addComponent<HideOnTrigger>();
    s.steps(3);
    EXPECT_EQ(TriggerLog::all(), (Names{"Bullet<Near", "Near<Bullet"}))
        << "the bullet hid itself at the near wall; the far one never hears of it";
    EXPECT_TRUE(Scene::log(far).empty());
    EXPECT_EQ(Scene::log(near), Names{"Bullet"});
}

TEST(PhysicsTriggers, AMoverStoppedAtItsFirstContactMeetsNothingBeyond) {
    Scene s;
    GameObject* far = s.box("Far", {7, 0}, 0, {0.13f, 1});
    GameObject* near = s.box("Near", {5, 0}, 0, {0.13f, 1});
    GameObject* shot = s.bullet("Bullet", {0, 0}, 0);
    shot->addComponent<StopOnTrigger>();
    s.steps(4);
    EXPECT_TRUE(shot->getComponent<StopOnTrigger>()->stopped);
    EXPECT_EQ(TriggerLog::all(), (Names{"Bullet<Near", "Near<Bullet"}));
    EXPECT_TRUE(Scene::log(far).empty()) << "what lies beyond the stop never hears of it";
    // It stands where it touched the near wall (its radius 0.2 short of the wall's face).
    EXPECT_NEAR(shot->position().x, 5 - 0.065f - 0.2f, 0.02f);
    EXPECT_EQ(Scene::log(near).size(), 1u) << "standing on it reports nothing more";
    EXPECT_FALSE(
        s.engine->system<eng::PhysicsSystem>()->stopAtContact(*shot->getComponent<Collider>()))
        << "outside a contact there is nothing to stop at";
}

TEST(PhysicsTriggers, AMoverStopsAtAWallThatMovesTooWhicheverJoinedTheWorldFirst) {
    struct Case {
        bool wallMoves;    // on a kinematic body sliding across the bullet's path
        bool bulletFirst;  // the bullet joins the world before the walls
    };
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        Scene s;
        auto shoot = [&s] {
            GameObject* shot = s.bullet("Bullet", {0, 0}, 0);
            shot->addComponent<StopOnTrigger>();
            return shot;
        };
        GameObject* shot = c.bulletFirst ? shoot() : nullptr;
        GameObject* far = s.box("Far", {7, 0}, 0, {0.13f, 1});
        GameObject* near = s.box("Near", {5, 0}, 90, {2, 0.13f});  // upright, its x axis up
        if (c.wallMoves) {
            Scene::body(near, RigidbodyType::Kinematic);
            near->addComponent<StepMover>()->speed = 5;
        }
        if (!shot) shot = shoot();
        s.steps(4);
        const std::string what = std::string(c.wallMoves ? "moving" : "still") + " wall, " +
                                 (c.bulletFirst ? "bullet" : "walls") + " first";
        EXPECT_TRUE(shot->getComponent<StopOnTrigger>()->stopped) << what;
        EXPECT_EQ(TriggerLog::all(), (Names{"Bullet<Near", "Near<Bullet"}))
            << what << ": the bullet, which moved further, hears first, and meets nothing beyond";
        EXPECT_TRUE(Scene::log(far).empty()) << what;
        EXPECT_NEAR(shot->position().x, 5 - 0.065f - 0.2f, 0.02f) << what;
    }
}

// --- shapes that change and scale ----------------------------------------------------------------

TEST(PhysicsShapes, ARadiusChangeTakesEffectAtTheNextStep) {
    Scene s;
    GameObject* ball = s.circle("Ball", {0, 0}, 0.3f);
    Scene::body(ball, RigidbodyType::Kinematic);
    GameObject* farBall = s.circle("FarBall", {12, 5}, 0.54f);  // 13 away: beyond 0.3, within 30
    GameObject* farWall = s.box("FarWall", {-20, 0}, 0, {0.13f, 2});
    s.steps(2);
    EXPECT_TRUE(Scene::log(ball).empty());
    auto* trigger = ball->getComponent<CircleCollider>();
    trigger->radius = 30;
    s.steps(1);
    Names reached = Scene::log(ball);
    std::sort(reached.begin(), reached.end());  // both at the step's start: either order
    EXPECT_EQ(reached, (Names{"FarBall", "FarWall"}));
    EXPECT_EQ(Scene::log(farBall), Names{"Ball"});
    trigger->setEnabled(false);  // the blast is over
    s.steps(2);
    trigger->radius = 0.3f;
    trigger->setEnabled(true);
    s.steps(2);
    EXPECT_EQ(Scene::log(ball).size(), 2u) << "small again, it reaches nothing";
    EXPECT_EQ(Scene::log(farWall), Names{"Ball"});
}

TEST(PhysicsShapes, AGrownColliderMeetsAgainOnlyWhatLeftItAStepBefore) {
    struct Case {
        int stepsBetween;  // whole steps between the bullet's passing and the growth
        size_t ballMeetsBullet;
    };
    // The bullet crosses the ball at 6 within its second step (4 to 8), then the ball takes a
    // body and grows to 30, as an exploding ball does: grown in the very next step, it does not
    // meet again the bullet that passed through it; a step later the bullet is a new overlap.
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        Scene s;
        GameObject* ball = s.circle("Ball", {6, 0}, 0.54f);
        GameObject* other = s.circle("Other", {0, 10}, 0.54f);
        s.bullet("Bullet", {0, 0}, 0);
        s.steps(2);
        ASSERT_EQ(Scene::log(ball), Names{"Bullet"});
        s.steps(c.stepsBetween);
        Scene::body(ball, RigidbodyType::Kinematic);
        ball->getComponent<CircleCollider>()->radius = 30;
        s.steps(1);
        const Names& met = Scene::log(ball);
        EXPECT_EQ(static_cast<size_t>(std::count(met.begin(), met.end(), "Bullet")),
                  c.ballMeetsBullet)
            << c.stepsBetween << " steps between";
        EXPECT_EQ(Scene::log(other), Names{"Ball"}) << "the grown ball reaches the others";
    }
}

TEST(PhysicsShapes, ShapesScaleWithTheirObject) {
    struct Case {
        bool box;
        float lateral;  // of the bullet's path from the shape's centre
        int hits;
    };
    // Scale (2, 3): a circle of radius 0.5 becomes 1.5 (the larger axis); a 0.13 by 1 box becomes
    // 0.26 by 3. The bullet's radius 0.2 adds to both.
    for (const Case c : {Case{false, 1.65f, 1}, Case{false, 1.75f, 0}, Case{true, 1.65f, 1},
                         Case{true, 1.75f, 0}}) {
        Scene s;
        GameObject* target = s.engine->createObject("Target");
        target->setPosition({6, 0, 0});
        target->setLocalScale({2, 3, 1});
        target->addComponent<TriggerLog>();
        if (c.box) {
            target->addComponent<BoxCollider>()->size = {0.13f, 1};
        } else {
            target->addComponent<CircleCollider>()->radius = 0.5f;
        }
        target->getComponent<Collider>()->isTrigger = true;
        GameObject* shot = s.bullet("Bullet", {0, c.lateral}, 0);
        s.steps(4);
        EXPECT_EQ(Scene::log(shot), Names(c.hits, "Target"))
            << (c.box ? "box" : "circle") << " at " << c.lateral;
    }
}

TEST(PhysicsShapes, EdgesReportWhereTheBulletCrossesThem) {
    struct Case {
        bool loop;
        float angle;
        int hits;
    };
    // A square of half-size 5 round the origin; open, its side from (5, 5) back to (-5, 5)
    // (the last point) is missing, so a bullet going straight up leaves unseen.
    for (const Case c : {Case{true, 0, 1}, Case{true, 90, 1}, Case{true, 225, 1}, Case{false, 0, 1},
                         Case{false, 90, 0}}) {
        Scene s;
        GameObject* ring = s.object("Ring", {0, 0});
        auto* edge = ring->addComponent<EdgeCollider>();
        edge->points = {{-5, 5}, {-5, -5}, {5, -5}, {5, 5}};
        edge->loop = c.loop;
        edge->isTrigger = true;
        GameObject* shot = s.bullet("Bullet", {0, 0}, c.angle);
        s.steps(4);
        EXPECT_EQ(Scene::log(shot), Names(c.hits, "Ring"))
            << "loop " << c.loop << " angle " << c.angle;
    }
}

// --- bodies and the colliders below them ---------------------------------------------------------

TEST(PhysicsBodies, AColliderAddedBelowABodyBelongsToItAndMovesWithIt) {
    Scene s;
    GameObject* carrier = s.object("Carrier", {0, 0});
    Rigidbody* rb = Scene::body(carrier, RigidbodyType::Kinematic);
    carrier->addComponent<StepMover>()->speed = 100;               // 2 units a step along x
    GameObject* wall = s.box("Wall", {10, 1.25f}, 0, {0.13f, 1});  // above the carrier's path
    s.steps(2);
    GameObject* hook = s.object("Hook", {carrier->position().x, 1.2f}, 0, carrier);
    auto* collider = hook->addComponent<CircleCollider>();
    collider->radius = 0.3f;
    collider->isTrigger = true;
    s.steps(1);
    EXPECT_EQ(collider->attachedRigidbody(), rb);
    s.steps(5);
    EXPECT_EQ(Scene::log(wall), Names{"Hook"});
    EXPECT_EQ(Scene::log(hook), Names{"Wall"});
    EXPECT_EQ(Scene::log(carrier), Names{"Wall"})
        << "the body's object hears of its colliders' contacts";
}

TEST(PhysicsBodies, ABodyAddedAtRunTimeTakesOverTheCollider) {
    Scene s;
    GameObject* ball = s.circle("Ball", {0, 0}, 0.54f);
    GameObject* wall = s.box("Wall", {0.6f, 0}, 90, {0.16f, 1});  // overlapping the ball
    GameObject* shot = s.circle("Shot", {-0.6f, 0}, 0.2f);        // and a bullet in it, at rest
    Scene::body(shot, RigidbodyType::Kinematic);
    s.steps(2);
    EXPECT_EQ(Scene::log(ball), Names{"Shot"}) << "static against static reports nothing";
    Rigidbody* rb = Scene::body(ball, RigidbodyType::Kinematic);
    s.steps(1);
    EXPECT_EQ(ball->getComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_EQ(Scene::log(ball), (Names{"Shot", "Wall"}))
        << "on its new body it reports what it newly may, not what it already touched";
    EXPECT_EQ(Scene::log(wall), Names{"Ball"});
    ball->getComponent<CircleCollider>()->radius = 0.6f;
    s.steps(2);
    EXPECT_EQ(Scene::log(ball).size(), 2u) << "nor after growing";
    EXPECT_EQ(Scene::log(shot), Names{"Ball"});
}

TEST(PhysicsBodies, RemovingABodysObjectTakesItsCollidersOutOfTheWorld) {
    for (bool hideInstead : {false, true}) {
        Scene s;
        GameObject* carrier = s.object("Carrier", {6, 0});
        Scene::body(carrier, RigidbodyType::Dynamic);
        GameObject* part = s.object("Part", {6, 0.5f}, 0, carrier);
        part->addComponent<BoxCollider>()->isTrigger = true;
        s.steps(2);
        if (hideInstead) {
            carrier->setActive(false);
        } else {
            s.engine->destroy(carrier);
        }
        s.steps(2);
        GameObject* shot = s.bullet("Bullet", {0, 0.5f}, 0);
        s.steps(4);
        EXPECT_TRUE(Scene::log(shot).empty()) << (hideInstead ? "hidden" : "removed");
    }
}

// --- hinges --------------------------------------------------------------------------------------

namespace {

std::unique_ptr<eng::Engine> hingeScene() {
    registerPhysicsTestTypes();
    TriggerLog::all().clear();
    auto e = makeEngine();
    e->loadSceneFile(fixtureFolder() + "/physics_hinge.json");
    e->frame(kStep);
    return e;
}

void run(eng::Engine& e, int steps) {
    for (int i = 0; i < steps; ++i) e.frame(kStep);
}

}  // namespace

TEST(PhysicsHinge, AMotorTurnsTheBodyAtItsSpeedAndFreezingStopsIt) {
    auto e = hingeScene();
    GameObject* launcher = e->find("Launcher");
    GameObject* barrel = e->find("Launcher/Barrel");
    auto* rb = launcher->getComponent<Rigidbody>();
    auto* hinge = launcher->getComponent<HingeJoint>();
    ASSERT_TRUE(rb && hinge);
    EXPECT_EQ(rb->bodyType, RigidbodyType::Dynamic);
    EXPECT_EQ(hinge->motor().motorSpeed, -30);
    EXPECT_EQ(hinge->motor().maxMotorTorque, 1000);
    EXPECT_EQ(barrel->getComponent<Collider>()->attachedRigidbody(), rb);

    const float start = launcher->rotation();
    run(*e, 50);  // one second
    EXPECT_NEAR(eng::wrapDegrees(launcher->rotation() - start), -30, 1);
    EXPECT_NEAR(rb->angularVelocity(), -30, 0.5);
    EXPECT_NEAR(launcher->position().x, 1, 1e-3) << "it turns about its anchor";
    EXPECT_NEAR(launcher->position().y, 2, 1e-3);
    const float turned = launcher->rotation() * eng::kDegToRad;
    EXPECT_NEAR(barrel->position().x, 1 - 2 * std::sin(turned), 1e-3) << "children turn with it";
    EXPECT_NEAR(barrel->position().y, 2 + 2 * std::cos(turned), 1e-3);

    rb->setConstraints(RigidbodyConstraints::FreezeAll);
    run(*e, 1);
    const float frozenAt = launcher->rotation();
    run(*e, 20);
    EXPECT_EQ(launcher->rotation(), frozenAt);
    EXPECT_EQ(rb->angularVelocity(), 0);

    rb->setConstraints(RigidbodyConstraints::None);
    hinge->setMotor({45, 1000});
    run(*e, 25);
    EXPECT_NEAR(eng::wrapDegrees(launcher->rotation() - frozenAt), 22.5f, 1)
        << "thawed, at the new speed";
    hinge->useMotor = false;
    hinge->setMotor({-90, 1000});
    run(*e, 5);
    EXPECT_GT(rb->angularVelocity(), 30) << "switched off, the motor no longer drives it";
}

TEST(PhysicsHinge, WithoutHingeAndBodyTheColliderStaysAsAStaticOne) {
    auto e = hingeScene();
    GameObject* launcher = e->find("Launcher");
    GameObject* barrel = e->find("Launcher/Barrel");
    barrel->addComponent<TriggerLog>();
    run(*e, 10);
    e->destroy(launcher->getComponent<HingeJoint>());
    e->destroy(launcher->getComponent<Rigidbody>());
    run(*e, 2);
    auto* collider = barrel->getComponent<Collider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    const float rotation = launcher->rotation();
    run(*e, 10);
    EXPECT_EQ(launcher->rotation(), rotation) << "nothing turns it any more";

    // A bullet across the barrel's place still finds it.
    const Vec3 at = barrel->position();
    GameObject* shot = e->createObject("Bullet");
    shot->setPosition({at.x - 6, at.y, 0});
    shot->addComponent<TriggerLog>();
    shot->addComponent<CircleCollider>()->radius = 0.2f;
    shot->addComponent<Rigidbody>()->bodyType = RigidbodyType::Kinematic;
    shot->addComponent<StepMover>();
    run(*e, 4);
    EXPECT_EQ(Scene::log(shot), Names{"Barrel"});
    EXPECT_EQ(Scene::log(barrel), Names{"Bullet"});
}

// --- places Box2D must never see -----------------------------------------------------------------

TEST(PhysicsBodies, APlaceGoneNonFiniteOrFarOffTakesNoPartAndStopsNothing) {
    const float inf = std::numeric_limits<float>::infinity(),
                nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Vec3 position;
        float rotation;
        Vec3 scale;
    } cases[] = {
        {"infinite position", {inf, 0, 0}, 0, {1, 1, 1}},
        {"position not a number", {nan, 1, 0}, 0, {1, 1, 1}},
        {"rotation not a number", {0, 0, 0}, nan, {1, 1, 1}},
        {"far beyond the world", {3e37f, -3e37f, 0}, 0, {1, 1, 1}},
        {"scale overflowing", {0, 0, 0}, 0, {1e38f, 1e38f, 1}},
    };
    for (const auto& c : cases) {
        for (const bool fromTheStart : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (fromTheStart ? ", from the start" : ", moved there"));
            Scene s;
            // A static collider of its own and a ring under a body, put where no world extends by
            // code (a script, an animation) before or after they join it; Box2D's own checks would
            // stop the program at such a place.
            auto place = [&](GameObject* o, Vec3 at, float rotation, Vec3 scale) {
                o->setLocalPosition(at);
                o->setLocalRotation(rotation);
                o->setLocalScale(scale);
            };
            GameObject* wall = s.object("Wall", {3, 0});
            GameObject* parent = s.object("Parent", {5, 0});
            GameObject* ring = s.object("Ring", {0, 0}, 0, parent);
            if (fromTheStart)
                for (GameObject* o : {wall, parent}) place(o, c.position, c.rotation, c.scale);
            auto* box = wall->addComponent<BoxCollider>();
            box->size = {0.13f, 2};
            box->isTrigger = true;
            ring->addComponent<CircleCollider>()->isTrigger = true;
            Scene::body(parent, RigidbodyType::Kinematic);
            s.steps(1);
            if (!fromTheStart)
                for (GameObject* o : {wall, parent}) place(o, c.position, c.rotation, c.scale);
            s.steps(2);
            GameObject* shot = s.bullet("Bullet", {0, 0}, 0);
            s.steps(3);
            EXPECT_TRUE(Scene::log(shot).empty());
            // Back in the world, they take part again.
            place(wall, {3, 0, 0}, 0, {1, 1, 1});
            place(parent, {5, 0, 0}, 0, {1, 1, 1});
            s.steps(2);
            GameObject* second = s.bullet("Second", {0, 0}, 0);
            s.steps(3);
            Names met = Scene::log(second);
            std::sort(met.begin(), met.end());
            EXPECT_EQ(met, (Names{"Ring", "Wall"}));
        }
    }
}

// --- scene files ---------------------------------------------------------------------------------

TEST(PhysicsScene, BadFieldsStopTheLoadNamingTheField) {
    struct Case {
        const char* component;
        const char* field;
        const char* message;  // a part of it
    };
    const Case cases[] = {
        {R"({"type": "CircleCollider", "radius": -1})", "CircleCollider.radius", "0 or more"},
        {R"({"type": "BoxCollider", "size": [1, -0.5]})", "BoxCollider.size", "0 or more"},
        {R"({"type": "EdgeCollider", "points": [[0, 0]]})", "EdgeCollider.points", "at least 2"},
        {R"({"type": "EdgeCollider", "points": [[0, 0], [1, 0], [1, 0]]})", "EdgeCollider.points",
         "points 1 and 2"},
        {R"({"type": "Rigidbody", "bodyType": "floating"})", "Rigidbody.bodyType",
         "dynamic, kinematic, static"},
        {R"({"type": "Rigidbody", "constraints": "freezeX"})", "Rigidbody.constraints",
         "none, freezeAll"},
        {R"({"type": "HingeJoint", "maxMotorTorque": -5})", "HingeJoint.maxMotorTorque",
         "0 or more"},
        {R"({"type": "HingeJoint", "motorSpeed": "fast"})", "HingeJoint.motorSpeed",
         "expected a number"},
    };
    registerPhysicsTestTypes();
    TempDir dir;
    for (const Case& c : cases) {
        const std::string file =
            dir.write("bad.json", std::string(R"({"objects": [{"name": "Probe", "components": [)") +
                                      c.component + "]}]}");
        auto e = makeEngine();
        e->loadSceneFile(file);
        try {
            e->applyPendingLoad();
            ADD_FAILURE() << c.component << " loaded";
        } catch (const eng::LoadError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find("'Probe'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}
