// Benchmarks of the physics module, headless, on a level-sized scene: 15 bullets (kinematic
// circles of radius 0.2 flying 4 units a step outward, back at the centre past 12 units) among 200
// triggers (144 balls of radius 0.54 on six rings of radius 3 to 10.5, and 56 walls 0.16 thick
// joining neighbours). PhysicsLevelFrame is one frame of 1/60 s (a physics step in most frames);
// PhysicsLevelStep is one frame of exactly one step.
// Run: build/release/game_bench --benchmark_filter=Physics
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/make_engine.h"

namespace {

constexpr int kRings = 6;
constexpr int kBallsPerRing = 24;
constexpr int kWalls = 56;
constexpr int kBullets = 15;

// Flies outward along its own x axis and starts again from the centre past 12 units.
class BenchBullet : public eng::Component {
public:
    void FixedUpdate() override {
        eng::GameObject& o = gameObject();
        const eng::Vec3 p = o.position();
        if (p.xy().length() > 12) {
            o.setPosition({0, 0, 0});
            return;
        }
        const eng::Vec2 step = o.right() * (200 * engine().deltaTime());
        o.setPosition({p.x + step.x, p.y + step.y, 0});
    }
};

// Counts the contacts it hears of, as the level pieces react to them.
class BenchHits : public eng::Component {
public:
    int hits = 0;
    void OnTriggerEnter(eng::Collider&) override { ++hits; }
};

void registerPhysicsBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes();
    auto& r = eng::TypeRegistry::instance();
    r.add<BenchBullet>("PhysicsBenchBullet");
    r.add<BenchHits>("PhysicsBenchHits");
}

eng::Vec2 onRing(float radius, float degrees) {
    return {radius * std::cos(degrees * eng::kDegToRad),
            radius * std::sin(degrees * eng::kDegToRad)};
}

void buildLevel(eng::Engine& engine) {
    eng::GameObject* area = engine.createObject("Area");
    const float step = 360.0f / kBallsPerRing;
    int walls = 0;
    for (int ring = 0; ring < kRings; ++ring) {
        const float radius = 3 + 1.5f * static_cast<float>(ring);
        const float turn = 7.5f * static_cast<float>(ring);
        for (int k = 0; k < kBallsPerRing; ++k) {
            eng::GameObject* ball = engine.createObject("Ball", area);
            const eng::Vec2 at = onRing(radius, turn + step * static_cast<float>(k));
            ball->setPosition({at.x, at.y, 0});
            ball->addComponent<BenchHits>();
            auto* c = ball->addComponent<eng::CircleCollider>();
            c->radius = 0.54f;
            c->isTrigger = true;
        }
        // Walls between some neighbours, spread over the rings: 10, 10, 9, 9, 9, 9.
        const int wallsHere = ring < 2 ? 10 : 9;
        for (int w = 0; w < wallsHere && walls < kWalls; ++w, ++walls) {
            const float from = turn + step * static_cast<float>(w * 2);
            const eng::Vec2 a = onRing(radius, from), b = onRing(radius, from + step);
            const eng::Vec2 mid = (a + b) * 0.5f, along = b - a;
            eng::GameObject* wall = engine.createObject("Wall", area);
            wall->setPosition({mid.x, mid.y, 0});
            wall->setRotation(std::atan2(along.y, along.x) * eng::kRadToDeg);
            wall->addComponent<BenchHits>();
            auto* box = wall->addComponent<eng::BoxCollider>();
            box->size = {along.length(), 0.16f};
            box->isTrigger = true;
        }
    }
    for (int i = 0; i < kBullets; ++i) {
        eng::GameObject* bullet = engine.createObject("Bullet");
        bullet->setRotation(7 + 24.0f * static_cast<float>(i));
        bullet->addComponent<BenchHits>();
        auto* c = bullet->addComponent<eng::CircleCollider>();
        c->radius = 0.2f;
        c->isTrigger = true;
        auto* rb = bullet->addComponent<eng::Rigidbody>();
        rb->bodyType = eng::RigidbodyType::Kinematic;
        bullet->addComponent<BenchBullet>();
    }
}

void runLevel(benchmark::State& state, double frameSeconds) {
    registerPhysicsBenchTypes();
    auto owned = eng::makeEngine();
    eng::Engine& engine = *owned;
    buildLevel(engine);
    for (int i = 0; i < 10; ++i) engine.frame(frameSeconds);  // start steps and fresh bodies done
    const auto hits = [&engine] {
        int n = 0;
        for (auto* h : engine.componentsOfType<BenchHits>()) n += h->hits;
        return n;
    };
    const int before = hits();
    for (auto _ : state) engine.frame(frameSeconds);
    state.counters["contactsPerFrame"] =
        benchmark::Counter(hits() - before, benchmark::Counter::kAvgIterations);
}

void PhysicsLevelFrame(benchmark::State& state) {
    runLevel(state, 1.0 / 60.0);
}
BENCHMARK(PhysicsLevelFrame)->Unit(benchmark::kMicrosecond);

void PhysicsLevelStep(benchmark::State& state) {
    runLevel(state, 0.02);
}
BENCHMARK(PhysicsLevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
