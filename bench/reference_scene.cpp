// The reference scene's components and its building, in code as the peer builds it.
#include "reference_scene.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/core/type_registry.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace refscene {
namespace {

constexpr float kBulletStep = 0.8f;   // units per physics step: 40 a second
constexpr int kBulletStepTenths = 8;  // the same in tenths of a unit, for counting whole steps

// The last whole step that is not past `reach` (15 for 12 units: 15 steps of 0.8 reach 12, which
// is not past it). Counted in whole tenths: adding 0.8f fifteen times passes 12 by a rounding, and
// the bullets' cycle would be 15 steps instead of the scene's 16.
int lastStepWithin(float reach) {
    return static_cast<int>(std::lround(static_cast<double>(reach) * 10.0)) / kBulletStepTenths;
}

// Sits on a ring's group and carries the balls round as its children. The turn is scaled by the
// frame's time: at a speed of 30, a frame of 1/60 s turns it half a degree.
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
    // No distance is negative, so the first Update gets past the tolerance check and gives the box
    // and the drawing their first size.
    float length = -1;
    void Update() override {
        const eng::Vec3 p = a->position(), q = b->position();
        gameObject().setPosition((p + q) / 2);
        gameObject().setRotation(std::atan2(q.y - p.y, q.x - p.x) * eng::kRadToDeg);
        const float d = eng::distance(p, q);
        // Compares with the length last applied, not last frame's, so a slow drift adds up until
        // it passes the tolerance. On a turning ring only rounding changes d, and the box stays
        // untouched.
        if (std::fabs(d - length) <= kLengthTolerance) return;
        length = d;
        // The box covers the middle 78 per cent and the drawing the whole distance: on the
        // innermost ring d is about 0.783, so the box is about 0.611 long.
        box->size = {0.78f * d, 0.16f};
        drawing->setPosition(0, {-d / 2, 0, 0});
        drawing->setPosition(1, {d / 2, 0, 0});
    }

private:
    static constexpr float kLengthTolerance = 0.00025f;  // a hundredth of a pixel at 40 per unit
};

class RefBullet : public eng::Component {
public:
    eng::Vec2 centre, direction;
    int lastStep = 15;  // the last step within its reach
    int step = 0;       // steps out from the centre
    std::string nearestTag = "Ball";
    eng::ObjectRef nearest;
    void FixedUpdate() override {
        if (++step > lastStep) {
            step = 0;
            gameObject().teleport(
                {centre.x, centre.y, 0});  // a jump, not a flight through the rings
        } else {
            const eng::Vec2 p = centre + direction * (kBulletStep * static_cast<float>(step));
            gameObject().setPosition({p.x, p.y, 0});
        }
    }
    void Update() override {
        if (nearestTag.empty()) return;
        const eng::Vec3 p = gameObject().position();
        float best = std::numeric_limits<float>::infinity();
        for (eng::GameObject* ball : engine().findWithTag(nearestTag)) {
            const float d = (ball->position() - p).sqrMagnitude();
            if (d < best) {
                best = d;
                nearest = ball;
            }
        }
    }
    void OnTriggerEnter(eng::Collider& other) override {
        if (other.gameObject().tag() != "Untagged") ++contacts();
    }
};

}  // namespace

// Returns a reference so that a caller can also reset the count by assigning to it; it runs on
// across engines until then.
long& contacts() {
    static long count = 0;
    return count;
}

void registerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes();
    auto& r = eng::TypeRegistry::instance();
    r.add<RefSpinner>("RefSpinner");
    r.add<RefLine>("RefLine");
    r.add<RefBullet>("RefBullet");
}

void buildRings(eng::Engine& e, int rings) {
    eng::GameObject* lines = e.createObject("Lines");  // walls stand apart from the turning rings
    for (int ring = 0; ring < rings; ++ring) {
        const float radius = 3.0f + 1.5f * static_cast<float>(ring);
        eng::GameObject* group = e.createObject("Ring " + std::to_string(ring));
        if (ring % 6 == 1 || ring % 6 == 4)
            group->addComponent<RefSpinner>()->speed = ring % 6 == 1 ? 30.0f : -30.0f;
        std::vector<eng::GameObject*> balls;
        for (int j = 0; j < 24; ++j) {
            const float a = 15.0f * static_cast<float>(j) * eng::kDegToRad;
            eng::GameObject* ball = e.createObject("Ball (" + std::to_string(j) + ")", group);
            ball->setTag("Ball");
            ball->setLocalPosition({radius * std::cos(a), radius * std::sin(a), 0});
            auto* c = ball->addComponent<eng::CircleCollider>();
            c->radius = 0.54f;
            c->isTrigger = true;
            ball->addComponent<eng::SpriteRenderer>()->setSize({1.08f, 1.08f});
            balls.push_back(ball);
        }
        // A second pass, because a wall needs both of its balls to exist. Its length is left to
        // RefLine's first Update.
        for (int j = 0; j < 24; ++j) {
            eng::GameObject* wall = e.createObject("Line", lines);
            wall->setTag("Line");
            auto* box = wall->addComponent<eng::BoxCollider>();
            box->isTrigger = true;
            auto* drawing = wall->addComponent<eng::LineRenderer>();
            drawing->setPositionCount(2);
            // RefLine sets the two points in the wall's own space, so moving or turning the wall
            // moves the drawing without touching them.
            drawing->setUseWorldSpace(false);
            drawing->setWidths(0.16f, 0.16f);
            auto* line = wall->addComponent<RefLine>();
            line->a = balls[j];
            // The remainder closes the loop: wall 23 joins ball 23 to ball 0.
            line->b = balls[(j + 1) % 24];
            line->box = box;
            line->drawing = drawing;
        }
    }
}

void buildBullets(eng::Engine& e, int count, eng::Vec2 centre, float reach,
                  const char* nearestTag) {
    for (int i = 0; i < count; ++i) {
        const float a = 360.0f / static_cast<float>(count) * static_cast<float>(i) * eng::kDegToRad;
        const eng::Vec2 dir{std::cos(a), std::sin(a)};
        const int lastStep = lastStepWithin(reach);
        const int step = i % (lastStep + 1);
        eng::GameObject* bullet = e.createObject("Bullet");
        const eng::Vec2 at = centre + dir * (kBulletStep * static_cast<float>(step));
        bullet->setPosition({at.x, at.y, 0});
        auto* c = bullet->addComponent<eng::CircleCollider>();
        c->radius = 0.2f;
        c->isTrigger = true;
        bullet->addComponent<eng::Rigidbody>()->setBodyType(eng::RigidbodyType::Kinematic);
        auto* script = bullet->addComponent<RefBullet>();
        script->centre = centre;
        script->direction = dir;
        script->lastStep = lastStep;
        script->step = step;
        script->nearestTag = nearestTag;
    }
}

}  // namespace refscene
