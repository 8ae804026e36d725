// The reference scene we measure the engine on against other engines: six rings of 24 ball
// triggers (two of them turning at +30 and -30 degrees per second), a closed loop of 24 line
// walls on each ring re-placed every frame from its two balls (resized only when their distance
// changes), and fifteen bullets flying out from the centre and put back there (a teleport) past
// 12 units, each finding its nearest ball every frame. Counts trigger contacts of bullets with
// balls and lines. Run: build/release/game_bench --benchmark_filter=BenchScene
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/make_engine.h"

namespace {

long contacts = 0;

class RefSpinner : public eng::Component {
public:
    float speed = 0;
    void Update() override { gameObject().rotate(speed * engine().deltaTime()); }
};

// A wall between two balls: placed on their midpoint along their segment every frame; its box
// and its drawing (in its own space) change only when the balls' distance does.
class RefLine : public eng::Component {
public:
    eng::ObjectRef a, b;
    eng::Ref<eng::BoxCollider> box;
    eng::Ref<eng::LineRenderer> drawing;
    float length = -1;
    void Update() override {
        const eng::Vec3 p = a->position(), q = b->position();
        gameObject().setPosition((p + q) / 2);
        gameObject().setRotation(std::atan2(q.y - p.y, q.x - p.x) * eng::kRadToDeg);
        const float d = eng::distance(p, q);
        if (std::fabs(d - length) <= kLengthTolerance) return;
        length = d;
        box->size = {0.78f * d, 0.16f};
        drawing->setPosition(0, {-d / 2, 0, 0});
        drawing->setPosition(1, {d / 2, 0, 0});
    }

private:
    static constexpr float kLengthTolerance = 0.00025f;  // a hundredth of a pixel at 40 per unit
};

class RefBullet : public eng::Component {
public:
    eng::Vec2 direction;
    eng::ObjectRef nearest;
    void FixedUpdate() override {
        const eng::Vec3 p = gameObject().position() + eng::Vec3{direction.x, direction.y, 0} * 0.8f;
        if (p.length() > 12) {
            gameObject().teleport({});  // back to the centre: a jump, not a flight through the rings
        } else {
            gameObject().setPosition(p);
        }
    }
    void Update() override {
        const eng::Vec3 p = gameObject().position();
        float best = std::numeric_limits<float>::infinity();
        for (eng::GameObject* ball : engine().findWithTag("Ball")) {
            const float d = (ball->position() - p).sqrMagnitude();
            if (d < best) {
                best = d;
                nearest = ball;
            }
        }
    }
    void OnTriggerEnter(eng::Collider& other) override {
        if (other.gameObject().compareTag("Ball") || other.gameObject().compareTag("Line")) ++contacts;
    }
};

void registerReferenceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes();
    auto& r = eng::TypeRegistry::instance();
    r.add<RefSpinner>("RefSpinner");
    r.add<RefLine>("RefLine");
    r.add<RefBullet>("RefBullet");
}

void buildScene(eng::Engine& e) {
    const float radii[] = {3, 4.5f, 6, 7.5f, 9, 10.5f};
    eng::GameObject* lines = e.createObject("Lines");  // walls stand apart from the turning rings
    for (int ring = 0; ring < 6; ++ring) {
        eng::GameObject* group = e.createObject("Ring " + std::to_string(ring));
        if (ring == 1 || ring == 4) group->addComponent<RefSpinner>()->speed = ring == 1 ? 30.0f : -30.0f;
        std::vector<eng::GameObject*> balls;
        for (int j = 0; j < 24; ++j) {
            const float a = 15.0f * static_cast<float>(j) * eng::kDegToRad;
            eng::GameObject* ball = e.createObject("Ball (" + std::to_string(j) + ")", group);
            ball->setTag("Ball");
            ball->setLocalPosition({radii[ring] * std::cos(a), radii[ring] * std::sin(a), 0});
            auto* c = ball->addComponent<eng::CircleCollider>();
            c->radius = 0.54f;
            c->isTrigger = true;
            ball->addComponent<eng::SpriteRenderer>()->setSize({1.08f, 1.08f});
            balls.push_back(ball);
        }
        for (int j = 0; j < 24; ++j) {
            eng::GameObject* wall = e.createObject("Line", lines);
            wall->setTag("Line");
            auto* box = wall->addComponent<eng::BoxCollider>();
            box->isTrigger = true;
            auto* drawing = wall->addComponent<eng::LineRenderer>();
            drawing->setPositionCount(2);
            drawing->setUseWorldSpace(false);
            drawing->setWidths(0.16f, 0.16f);
            auto* line = wall->addComponent<RefLine>();
            line->a = balls[j];
            line->b = balls[(j + 1) % 24];
            line->box = box;
            line->drawing = drawing;
        }
    }
    for (int i = 0; i < 15; ++i) {
        const float a = 24.0f * static_cast<float>(i) * eng::kDegToRad;
        eng::GameObject* bullet = e.createObject("Bullet");
        const eng::Vec2 dir{std::cos(a), std::sin(a)};
        bullet->setPosition({dir.x * 0.8f * static_cast<float>(i), dir.y * 0.8f * static_cast<float>(i), 0});
        auto* c = bullet->addComponent<eng::CircleCollider>();
        c->radius = 0.2f;
        c->isTrigger = true;
        bullet->addComponent<eng::Rigidbody>()->setBodyType(eng::RigidbodyType::Kinematic);
        bullet->addComponent<RefBullet>()->direction = dir;
    }
}

void BenchSceneFrame(benchmark::State& state) {
    registerReferenceTypes();
    eng::EngineConfig config;
    auto owned = eng::makeEngine(config);
    eng::Engine& engine = *owned;
    buildScene(engine);
    for (int i = 0; i < 300; ++i) engine.frame(1.0 / 60.0);  // warm-up
    contacts = 0;
    long frames = 0;
    for (auto _ : state) {
        engine.frame(1.0 / 60.0);
        ++frames;
    }
    state.counters["contacts_per_3000_frames"] = frames ? static_cast<double>(contacts) * 3000.0 / static_cast<double>(frames) : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BenchSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5)->ReportAggregatesOnly(true);

void BenchSceneStartToFirstFrame(benchmark::State& state) {
    registerReferenceTypes();
    for (auto _ : state) {
        auto owned = eng::makeEngine();
        eng::Engine& engine = *owned;
        buildScene(engine);
        engine.frame(1.0 / 60.0);
    }
}
BENCHMARK(BenchSceneStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
