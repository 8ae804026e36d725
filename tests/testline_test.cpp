// The line drawing test tool: press, drag and release draw a black line with a 3D box collider
// along it; releases and holds without a press do nothing.
#include "tools/testline.h"

#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/line_renderer.h"
#include "engine/physics/box_collider_3d.h"
#include "engine/ui/interface_system.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// A headless session on the tool's scene. Each case builds its own, so a line drawn in one case is
// not counted in the next.
struct LineTest {
    std::unique_ptr<GameSession> session;
    LineTest() {
        Options o;
        o.headless = true;
        o.scene = "LineTest";
        session = std::make_unique<GameSession>(o);
        // One frame passes before any input, so the pointer events meet a scene that is already
        // running.
        session->frame();
    }
    eng::Engine& engine() { return session->engine(); }
    // The pixel at which the scene's camera shows `world`, so the cases can be stated in world
    // units and still go in as pointer events.
    eng::Vec2 screenOf(eng::Vec3 world) {
        return engine().find("Main Camera")->getComponent<eng::Camera>()->worldToScreen(world);
    }
    std::vector<eng::GameObject*> lines() {
        std::vector<eng::GameObject*> out;
        engine().forEachObject([&](eng::GameObject& o) {
            if (o.name() == "Line") out.push_back(&o);
        });
        return out;
    }
};

}  // namespace

TEST(Testline, PressDragReleaseDrawsALineWithItsCollider) {
    struct Case {
        eng::Vec3 from, to;
        // The collider's expected turn in degrees, with a sign: from (-2, 2) down to (2, -2) is
        // -45.
        float turn;
    };
    // Same x, different y: the ratio has no bound and the collider turns by 90 degrees.
    const Case cases[] = {{{0, -3, 0}, {0, 3, 0}, 90},
                          {{-2, 0, 0}, {2, 0, 0}, 0},
                          {{-2, 2, 0}, {2, -2, 0}, -45},
                          {{-2, -2, 0}, {2, 2, 0}, 45}};
    for (const Case& c : cases) {
        LineTest t;
        auto& input = eng::pointerInput(t.engine());
        input.down(t.screenOf(c.from));
        t.session->frame();
        // The drag stops half way, so the end checked below can only come from where the pointer
        // was released.
        input.move(t.screenOf((c.from + c.to) / 2));
        t.session->frame();
        input.up(t.screenOf(c.to));
        t.session->frame();
        auto lines = t.lines();
        // Fatal, because `lines[0]` is read next.
        ASSERT_EQ(lines.size(), 1u);
        auto* drawing = lines[0]->getComponent<eng::LineRenderer>();
        EXPECT_NEAR(drawing->position(0).y, c.from.y, 0.05f);
        EXPECT_NEAR(drawing->position(1).x, c.to.x, 0.05f);
        EXPECT_EQ(drawing->startWidth(), 0.1f);
        eng::GameObject* collider = lines[0]->findChild("Collider");
        ASSERT_NE(collider, nullptr);
        EXPECT_NEAR(collider->rotation(), c.turn, 0.5f) << c.from.x << "," << c.from.y;
        // The box is as long as the line: 6 for the upright case, about 5.66 for the slanted ones.
        EXPECT_NEAR(collider->getComponent<eng::BoxCollider3D>()->size.x,
                    eng::distance(c.from, c.to), 0.1f);
        EXPECT_NEAR(collider->position().x, (c.from.x + c.to.x) / 2, 0.05f);
        EXPECT_FALSE(t.engine().find("Drawer")->getComponent<Testline>()->line)
            << "the tool forgets the finished line";
    }
}

TEST(Testline, AReleaseOrHoldWithoutAPressDoesNothing) {
    LineTest t;
    auto& input = eng::pointerInput(t.engine());
    input.up({500, 500});
    t.session->frame();
    input.move({520, 520});
    t.session->frame();
    EXPECT_TRUE(t.lines().empty());
}

TEST(Testline, TheSamePointTwiceGivesNoTurn) {
    // Both differences are 0 here, so a plain ratio would be 0 / 0; the exact comparison also
    // fails on a NaN.
    EXPECT_EQ(Testline::colliderTurn({1, 1, 0}, {1, 1, 0}), 0);
    EXPECT_NEAR(Testline::colliderTurn({0, 0, 0}, {0, 5, 0}), 90, 1e-4);
}
