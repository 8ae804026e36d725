// The trail behind a moving object: where it starts, how far back it reaches, how it shrinks
// away once the object stops, and that a pause freezes it.
#include <gtest/gtest.h>

#include "engine/graphics/line_renderer.h"
#include "engine/graphics/trail_renderer.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct Moving {
    std::unique_ptr<eng::Engine> engine = makeEngine();
    eng::GameObject* object = nullptr;
    eng::LineRenderer* line = nullptr;
    Moving() {
        object = engine->createObject("Bullet");
        object->setPosition({1, 2, 0});
        line = object->addComponent<eng::LineRenderer>();
        auto* trail = object->addComponent<eng::TrailRenderer>();
        trail->time = 0.1f;
        trail->minVertexDistance = 0.05f;
    }
    // One frame, moving the object by `step` first.
    void frame(eng::Vec3 step) {
        object->setPosition(object->position() + step);
        engine->frame(kFrame);
    }
};

}  // namespace

TEST(Trail, StartsWhereTheObjectCameFromAndEndsAtTheObject) {
    Moving m;
    m.frame({3, 0, 0});
    m.frame({3, 0, 0});
    ASSERT_GE(m.line->positionCount(), 2);
    EXPECT_EQ(m.line->position(0), (eng::Vec3{1, 2, 0})) << "the place it was woken at";
    EXPECT_EQ(m.line->positions().back(), m.object->position());
}

TEST(Trail, ReachesBackItsTimeOnlyAndShrinksAwayOnceTheObjectStops) {
    Moving m;
    for (int i = 0; i < 20; ++i) m.frame({1, 0, 0});
    // 0.1 s back at 60 frames a second is six frames: six units behind the head.
    const float length = m.line->positions().back().x - m.line->position(0).x;
    EXPECT_NEAR(length, 6, 0.05f);
    for (int i = 0; i < 3; ++i) m.frame({});
    const float shorter = m.line->positions().back().x - m.line->position(0).x;
    EXPECT_LT(shorter, length);
    EXPECT_GT(shorter, 0);
    for (int i = 0; i < 6; ++i) m.frame({});
    EXPECT_EQ(m.line->positionCount(), 0)
        << "nothing drawn once the object has stood still its time";
}

TEST(Trail, StandsStillWhileTheGameIsPaused) {
    Moving m;
    for (int i = 0; i < 3; ++i) m.frame({1, 0, 0});
    const std::vector<eng::Vec3> before = m.line->positions();
    m.engine->setTimeScale(0);
    for (int i = 0; i < 30; ++i) m.frame({});
    EXPECT_EQ(m.line->positions(), before);
}

TEST(Trail, AStreakWhoseParentGoesStaysBehindAndFadesOut) {
    Moving m;
    eng::GameObject* streak = m.engine->createObject("Streak", m.object);
    auto* line = streak->addComponent<eng::LineRenderer>();
    streak->addComponent<eng::TrailRenderer>()->time = 0.1f;
    m.frame({});
    for (int i = 0; i < 2; ++i) m.frame({2, 0, 0});
    eng::ObjectRef ref(streak);
    m.engine->destroy(m.object);  // the bullet meets a ball
    m.frame({});
    ASSERT_TRUE(ref) << "the streak stays when its bullet goes";
    EXPECT_EQ(ref->parent(), nullptr);
    EXPECT_GE(line->positionCount(), 2) << "and is still drawn";
    for (int i = 0; i < 8; ++i) m.engine->frame(kFrame);
    EXPECT_FALSE(ref) << "gone once faded";
}
