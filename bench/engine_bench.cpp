// Benchmarks of the engine core, headless: one frame of a scene of 1,000 objects with three
// components each (frame updates, a physics step every few frames, look-ups of the manager), and
// the engine's teardown of a large scene.
// Run: build/release/game_bench --benchmark_filter=Engine
#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/make_engine.h"

namespace {

// Turns its object a little every frame, as launchers and areas do.
class Spin : public eng::Component {
public:
    float speed = 30;
    void Update() override { gameObject().rotate(speed * engine().deltaTime()); }
};

// Follows a point every physics step, as bullets do.
class Drift : public eng::Component {
public:
    void FixedUpdate() override {
        eng::Vec3 p = gameObject().localPosition();
        p.x += 0.001f;
        gameObject().setLocalPosition(p);
    }
};

// Keeps a timer and checks a flag, as the level pieces do every frame.
class Watch : public eng::Component {
public:
    float timer = 0;
    void Update() override {
        timer += engine().deltaTime();
        if (timer > 1000) timer = 0;
    }
};

void registerBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes();
    auto& r = eng::TypeRegistry::instance();
    r.add<Spin>("BenchSpin");
    r.add<Drift>("BenchDrift");
    r.add<Watch>("BenchWatch");
}

void EngineFrame(benchmark::State& state) {
    registerBenchTypes();
    auto owned = eng::makeEngine();
    eng::Engine& engine = *owned;
    const int count = static_cast<int>(state.range(0));
    eng::GameObject* group = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 24 == 0) group = engine.createObject("Group " + std::to_string(i / 24));
        eng::GameObject* o = engine.createObject("Ball (" + std::to_string(i % 24) + ")", group);
        o->setLocalPosition({static_cast<float>(i % 24), static_cast<float>(i / 24), 0});
        o->addComponent<Spin>();
        o->addComponent<Drift>();
        o->addComponent<Watch>();
    }
    for (int i = 0; i < 3; ++i) engine.frame(1.0 / 60.0);  // start steps out of the way
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count * 3);
}
BENCHMARK(EngineFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Removing every object of a scene when the engine goes: root objects, each with a trigger and
// every eighth on a kinematic body, as bullets, balls and walls are. The time should grow with
// the count, not its square.
void EngineTeardown(benchmark::State& state) {
    registerBenchTypes();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto owned = eng::makeEngine();
        for (int i = 0; i < count; ++i) {
            eng::GameObject* o = owned->createObject("Piece");
            o->setLocalPosition({static_cast<float>(i % 200), static_cast<float>(i / 200), 0});
            auto* c = o->addComponent<eng::CircleCollider>();
            c->radius = 0.3f;
            c->isTrigger = true;
            if (i % 8 == 0)
                o->addComponent<eng::Rigidbody>()->setBodyType(eng::RigidbodyType::Kinematic);
        }
        owned->frame(1.0 / 50.0);  // one physics step: every collider in the world
        state.ResumeTiming();
        owned.reset();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(EngineTeardown)->Arg(10000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
