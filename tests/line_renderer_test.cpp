// Line drawings: scene-file fields, the run-time point list, and the strip they hand the
// renderer: widths and colours at both ends, gap-free bends, world against local space,
// tiled pictures cut into one quad per tile, and nothing drawn when switched off.
#include "engine/graphics/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/base/load_error.h"
#include "test_support.h"

using namespace testing_support;
using eng::Color;
using eng::DrawBatch;
using eng::LineRenderer;
using eng::Vec2;
using eng::Vec3;

namespace {

// An engine with one object "Line" holding a LineRenderer.
struct Rig {
    // Members are initialised in declaration order, and each one here is made from the one before,
    // so engine, object and line must stay in this order.
    std::unique_ptr<eng::Engine> engine = makeEngine();
    eng::GameObject* object = engine->createObject("Line");
    LineRenderer* line = object->addComponent<LineRenderer>();

    // Asks the line for its geometry directly, with no frame run first, so a test sees the
    // settings it has just made. An empty result means that nothing is drawn.
    std::vector<DrawBatch> geometry() const {
        std::vector<DrawBatch> out;
        line->appendGeometry(out);
        return out;
    }
    // The only batch's vertices; fails the test when there is not exactly one batch.
    std::vector<eng::DrawVertex> vertices() const {
        // The ASSERT macros cannot be used in a function that returns a value, so a wrong count is
        // only recorded here and the function goes on. With no batch it returns an empty list
        // instead of reading batches[0]; callers therefore assert the vertex count before they
        // look at corners.
        const auto batches = geometry();
        EXPECT_EQ(batches.size(), 1u);
        return batches.empty() ? std::vector<eng::DrawVertex>{} : batches[0].vertices;
    }
};

// Quad q's corners: 0 start right, 1 end right, 2 end left, 3 start left (of the direction), as
// the line hands them to DrawBatch::addQuad, which sends them out in the opposite order.
const eng::DrawVertex& corner(const std::vector<eng::DrawVertex>& v, size_t quad, size_t which) {
    // Four vertices per quad, counted backwards inside the quad: corner 0 of quad 1 is vertex 1 *
    // 4 + 3 - 0 = 7, and corner 3 is vertex 4. The checked at() throws on a missing quad instead
    // of reading past the end.
    return v.at(quad * 4 + 3 - which);
}

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

void expectNear(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

// Loads a scene of one object "L" whose LineRenderer has the given fields.
std::unique_ptr<eng::Engine> sceneWithLine(const TempDir& dir, const std::string& fields) {
    // The fields are pasted in right after the "type" entry, so a non-empty string must begin with
    // a comma. An empty string gives a component with nothing but its type.
    const std::string scene = dir.write(
        "scene.json",
        R"({"objects": [{"name": "L", "components": [{"type": "LineRenderer")" + fields + "}]}]}");
    auto e = makeEngine();
    // Loading takes two calls, and both stay inside this helper, so a test that expects a load
    // error can wrap the whole helper without caring which call throws.
    e->loadSceneFile(scene);
    e->applyPendingLoad();
    return e;
}

}  // namespace

// The values differ from the defaults checked in the next test, so a field the loader skipped
// would show up here. The first point is written with two numbers and the second with three, which
// covers both forms.
TEST(LineRenderer, ReadsItsFields) {
    TempDir dir;
    auto e = sceneWithLine(dir, R"(, "points": [[0, 0], [1, 2, 3]], "startWidth": 0.5,
        "endWidth": 0.25, "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0.5],
        "material": "Material/Glow", "useWorldSpace": false, "tileTexture": true,
        "sortingLayer": "Background", "sortingOrder": 7, "enabled": false)");
    auto* l = e->find("L")->getComponent<LineRenderer>();
    // The count is asserted first because position() answers an index outside the list with the
    // origin, so a missing point would give only a misleading mismatch.
    ASSERT_EQ(l->positionCount(), 2);
    EXPECT_EQ(l->position(1), (Vec3{1, 2, 3}));
    // Halves and quarters are exact in binary floating point, so these comparisons need no
    // tolerance.
    EXPECT_EQ(l->startWidth(), 0.5f);
    EXPECT_EQ(l->endWidth(), 0.25f);
    EXPECT_EQ(l->startColor(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(l->endColor(), (Color{0, 0, 1, 0.5f}));
    ASSERT_NE(l->material(), nullptr);
    EXPECT_EQ(l->material()->path, "Material/Glow");
    EXPECT_FALSE(l->useWorldSpace());
    EXPECT_TRUE(l->tileTexture());
    EXPECT_EQ(l->sortingLayer(), eng::SortingLayer::Background);
    EXPECT_EQ(l->sortingOrder(), 7);
    EXPECT_FALSE(l->enabled());
}

TEST(LineRenderer, DefaultsWhenFieldsAreLeftOut) {
    TempDir dir;
    auto e = sceneWithLine(dir, "");
    auto* l = e->find("L")->getComponent<LineRenderer>();
    EXPECT_EQ(l->positionCount(), 0);
    EXPECT_EQ(l->startWidth(), 1);
    EXPECT_EQ(l->endWidth(), 1);
    EXPECT_EQ(l->startColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(l->endColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(l->material(), nullptr);
    EXPECT_TRUE(l->useWorldSpace());
    EXPECT_FALSE(l->tileTexture());
    EXPECT_EQ(l->sortingLayer(), eng::SortingLayer::Default);
    EXPECT_EQ(l->sortingOrder(), 0);
    EXPECT_TRUE(l->enabled());
}

// Each row holds one bad field and the pieces of the message to look for: the field's full name
// and what is wrong with it. The last row shows that an unknown field is an error too, not
// something passed over.
TEST(LineRenderer, BadFieldsNameTheField) {
    struct Case {
        const char* fields;
        std::vector<const char*> message;
    };
    const Case cases[] = {
        {R"(, "startWidth": -1)", {"field 'LineRenderer.startWidth'", "below 0"}},
        {R"(, "endWidth": "wide")", {"field 'LineRenderer.endWidth'", "expected a number"}},
        {R"(, "points": [[1]])", {"field 'LineRenderer.points'", "[x, y]"}},
        {R"(, "points": 3)", {"field 'LineRenderer.points'", "list of points"}},
        {R"(, "startColor": [1, 1])", {"field 'LineRenderer.startColor'", "[r, g, b]"}},
        {R"(, "useWorldSpace": "yes")", {"field 'LineRenderer.useWorldSpace'", "true or false"}},
        {R"(, "sortingLayer": "Middle")",
         {"field 'LineRenderer.sortingLayer'", "unknown sorting layer 'Middle'"}},
        {R"(, "sortingOrder": 0.5)", {"field 'LineRenderer.sortingOrder'", "integer"}},
        {R"(, "material": 4)", {"field 'LineRenderer.material'", "resource path"}},
        {R"(, "thickness": 2)", {"field 'LineRenderer.thickness'", "unknown field"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The table is const, so the pieces are copied before the scene file's name, which is
        // wanted in every case, is added.
        std::vector<const char*> parts = c.message;
        parts.push_back("scene.json");
        expectLoadError([&] { sceneWithLine(dir, c.fields); }, c.fields, parts);
    }
}

TEST(LineRenderer, PointsGrowShrinkAndIgnoreOutOfRange) {
    Rig rig;
    rig.line->setPositionCount(3);
    EXPECT_EQ(rig.line->positionCount(), 3);
    EXPECT_EQ(rig.line->position(2), (Vec3{})) << "new points start at the origin";
    rig.line->setPosition(1, {4, 5, 6});
    // With three points the valid indexes are 0 to 2, so 3 and -1 are the nearest misses on either
    // side. Writing to them must neither grow the list nor change a point.
    rig.line->setPosition(3, {9, 9, 9});
    rig.line->setPosition(-1, {9, 9, 9});
    EXPECT_EQ(rig.line->positionCount(), 3);
    EXPECT_EQ(rig.line->position(1), (Vec3{4, 5, 6}));
    EXPECT_EQ(rig.line->position(7), (Vec3{}));
    // Shrinking drops points from the end, so point 1 keeps the value set above.
    rig.line->setPositionCount(2);
    EXPECT_EQ(rig.line->positionCount(), 2);
    EXPECT_EQ(rig.line->position(1), (Vec3{4, 5, 6}));
    // A negative count is taken as zero and empties the list.
    rig.line->setPositionCount(-3);
    EXPECT_EQ(rig.line->positionCount(), 0);
}

// The line runs towards +x, so its left side is +y. Widths 2 and 1 put the corners half a width
// from the centre: at y = 1 and -1 at the start, 0.5 and -0.5 at the end.
TEST(LineRenderer, WidthsColoursAndPictureRunAlongTheLine) {
    Rig rig;
    rig.line->setPositions({{0, 0}, {4, 0}});
    rig.line->setWidths(2, 1);
    rig.line->setColors({1, 0, 0, 1}, {0, 0, 1, 0.5f});
    rig.line->setMaterial(eng::Material::plain({0.5f, 1, 1, 1}));
    const auto v = rig.vertices();
    ASSERT_EQ(v.size(), 4u) << "a straight untiled line is one quad";
    expectNear(corner(v, 0, 0).position, {0, -1}, "start right");
    expectNear(corner(v, 0, 3).position, {0, 1}, "start left");
    expectNear(corner(v, 0, 1).position, {4, -0.5f}, "end right");
    expectNear(corner(v, 0, 2).position, {4, 0.5f}, "end left");
    // The line's colour is multiplied by the material's, channel by channel: the start's red
    // becomes 1 * 0.5 = 0.5, while the end has no red to lose and keeps its blue and its alpha of
    // 0.5.
    for (size_t i : {0u, 3u}) expectNear(corner(v, 0, i).color, {0.5f, 0, 0, 1}, "start colour");
    for (size_t i : {1u, 2u}) expectNear(corner(v, 0, i).color, {0, 0, 1, 0.5f}, "end colour");
    // u runs along the line from 0 to 1, and v runs across it from 0 on the left to 1 on the
    // right.
    expectNear(corner(v, 0, 3).uv, {0, 0}, "start left uv");
    expectNear(corner(v, 0, 0).uv, {0, 1}, "start right uv");
    expectNear(corner(v, 0, 2).uv, {1, 0}, "end left uv");
    expectNear(corner(v, 0, 1).uv, {1, 1}, "end right uv");
}

TEST(LineRenderer, WidthAndColourFollowTheLengthAcrossPoints) {
    Rig rig;
    // Segments of 1 and 3 units: the middle point is a quarter of the way along.
    rig.line->setPositions({{0, 0}, {1, 0}, {4, 0}});
    // At a quarter of the length the width is 4 - 4 * 0.25 = 3, so the corners lie 1.5 from the
    // centre. Going by point number instead of length would make the middle point halfway, with
    // width 2 and corners at 1.
    rig.line->setWidths(4, 0);
    rig.line->setColors({0, 0, 0, 0}, {1, 1, 1, 1});
    const auto v = rig.vertices();
    ASSERT_EQ(v.size(), 8u) << "one quad per segment";
    expectNear(corner(v, 0, 2).position, {1, 1.5f}, "middle point, left");
    expectNear(corner(v, 0, 1).position, {1, -1.5f}, "middle point, right");
    expectNear(corner(v, 0, 1).color, {0.25f, 0.25f, 0.25f, 0.25f}, "middle point colour");
    EXPECT_NEAR(corner(v, 0, 1).uv.x, 0.25f, 1e-5) << "the picture is stretched once";
    // The second quad takes up u where the first left off, so the picture does not start again at
    // the joint.
    EXPECT_NEAR(corner(v, 1, 0).uv.x, 0.25f, 1e-5);
    expectNear(corner(v, 1, 1).position, {4, 0}, "width 0 at the end");
}

// Both quads must meet in one mitred edge. For the right angle to the left, the two outer edges,
// half a width out, cross at (2.5, -0.5) and the inner ones at (1.5, 0.5). In the hairpin the
// limit is 4 * 0.5 = 2 units from the joint at (2, 0), giving (4, 0) and (0, 0); its way back is
// slightly tilted, hence the looser tolerance.
TEST(LineRenderer, BendsLeaveNoGap) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        Vec2 outer, inner;  // the joint's corners on the outside and the inside of the bend
        float tolerance;
    };
    // Width 1 throughout.
    const Case cases[] = {
        {"a right angle to the left", {{0, 0}, {2, 0}, {2, 2}}, {2.5f, -0.5f}, {1.5f, 0.5f}, 1e-4f},
        {"a right angle to the right",
         {{0, 0}, {2, 0}, {2, -2}},
         {2.5f, 0.5f},
         {1.5f, -0.5f},
         1e-4f},
        // A hairpin's mitre would reach far out; it is held to four half widths.
        {"almost straight back", {{0, 0}, {2, 0}, {0, 0.01f}}, {4, 0}, {0, 0}, 0.01f},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.line->setPositions(c.points);
        const auto v = rig.vertices();
        ASSERT_EQ(v.size(), 8u) << c.what;
        // Side 0 is the right edge, where end corner 1 meets start corner 0; side 1 is the left
        // edge, where end corner 2 meets start corner 3.
        for (size_t side : {0u, 1u}) {
            // The first quad's end edge is the second quad's start edge.
            const Vec2 end = corner(v, 0, side == 0 ? 1 : 2).position;
            const Vec2 start = corner(v, 1, side == 0 ? 0 : 3).position;
            expectNear(end, start, std::string(c.what) + ": the joint is shared");
        }
        // The sign of y is enough to tell the turn because the first segment of each case runs
        // along the x axis towards +x. A case that starts in another direction would need a real
        // turn test.
        const bool left = c.points[2].y > 0;  // turning left, the right side is the outside
        const Vec2 outer = corner(v, 0, left ? 1 : 2).position;
        const Vec2 inner = corner(v, 0, left ? 2 : 1).position;
        EXPECT_NEAR(outer.x, c.outer.x, c.tolerance) << c.what;
        EXPECT_NEAR(outer.y, c.outer.y, c.tolerance) << c.what;
        EXPECT_NEAR(inner.x, c.inner.x, c.tolerance) << c.what;
        EXPECT_NEAR(inner.y, c.inner.y, c.tolerance) << c.what;
    }
}

// The first row moves, turns and scales the object, and the world line stays where it was. In
// local space the end's left corner (2, 0.5) is transformed whole: turned by 90 degrees it becomes
// (-0.5, 2), and moved by (5, 1) it lands on (4.5, 3).
TEST(LineRenderer, WorldPointsIgnoreTheObjectLocalPointsFollowIt) {
    struct Case {
        bool world;
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec2 start, endLeft;  // where the centre of the start and the end's left corner land
    };
    // The line runs (0, 0) to (2, 0), width 1.
    const Case cases[] = {
        {true, {5, 1}, 90, {2, 2, 1}, {0, 0}, {2, 0.5f}},
        {false, {0, 0}, 0, {1, 1, 1}, {0, 0}, {2, 0.5f}},
        {false, {5, 1}, 0, {1, 1, 1}, {5, 1}, {7, 1.5f}},
        {false, {5, 1}, 90, {1, 1, 1}, {5, 1}, {4.5f, 3}},
        {false, {0, 0}, 0, {2, 2, 1}, {0, 0}, {4, 1}},  // local units scale the width too
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.line->setPositions({{0, 0}, {2, 0}});
        rig.line->setUseWorldSpace(c.world);
        rig.object->setLocalPosition(c.position);
        rig.object->setLocalRotation(c.rotation);
        rig.object->setLocalScale(c.scale);
        const auto v = rig.vertices();
        ASSERT_EQ(v.size(), 4u);
        // The geometry holds only edge corners, so the centre of the start is the mean of its left
        // and right corners.
        const Vec2 start = (corner(v, 0, 0).position + corner(v, 0, 3).position) * 0.5f;
        const std::string what =
            std::string(c.world ? "world" : "local") + " at rotation " + std::to_string(c.rotation);
        expectNear(start, c.start, what + ": start");
        expectNear(corner(v, 0, 2).position, c.endLeft, what + ": end left");
    }
}

// It is the parent that moves, not the line's own object, so the line has to follow the whole
// chain of transforms. The end's right corner goes from (1, -0.5) to (1, 2.5) with the parent's 3
// units.
TEST(LineRenderer, ALocalLineMovesWithItsObjectFromFrameToFrame) {
    Rig rig;
    auto* parent = rig.engine->createObject("Parent");
    rig.object->setParent(parent);
    rig.line->setPositions({{0, 0}, {1, 0}});
    rig.line->setUseWorldSpace(false);
    rig.engine->frame(kFrame);
    expectNear(corner(rig.vertices(), 0, 1).position, {1, -0.5f}, "before");
    parent->setLocalPosition({0, 3});
    rig.engine->frame(kFrame);
    expectNear(corner(rig.vertices(), 0, 1).position, {1, 2.5f}, "after the parent moved");
}

// A tile is 1 / tiling units long, so 1.5 units at tiling 2 make three full tiles. A full tile
// ends at u = 1, not back at 0, and a length of exactly 2 leaves no empty third quad. Across the
// bend, the first segment stops halfway through its second tile and the next segment finishes it
// from 0.5 to 1, then begins a third.
TEST(LineRenderer, TiledPicturesAreCutIntoOneQuadPerTile) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        bool tile;
        float tiling;
        std::vector<Vec2> us;  // each quad's u at its start and end
    };
    const Case cases[] = {
        {"2.5 units, tiling 1", {{0, 0}, {2.5f, 0}}, true, 1, {{0, 1}, {0, 1}, {0, 0.5f}}},
        {"2.5 units, not tiled", {{0, 0}, {2.5f, 0}}, false, 1, {{0, 1}}},
        {"1.5 units, tiling 2", {{0, 0}, {0, 1.5f}}, true, 2, {{0, 1}, {0, 1}, {0, 1}}},
        {"exactly 2 units", {{0, 0}, {2, 0}}, true, 1, {{0, 1}, {0, 1}}},
        {"tiles run on across a bend",
         {{0, 0}, {1.5f, 0}, {1.5f, 1}},
         true,
         1,
         {{0, 1}, {0, 0.5f}, {0.5f, 1}, {0, 0.5f}}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // The tiling is changed on a copy, so the material held by the resources keeps its own
        // value.
        auto material = std::make_shared<eng::Material>(
            *rig.engine->resources().load<eng::Material>("Material/Stripe"));
        material->tiling = {c.tiling, 1};
        rig.line->setMaterial(material);
        rig.line->setTileTexture(c.tile);
        rig.line->setPositions(c.points);
        const auto v = rig.vertices();
        // Asserted before the loop, since a missing quad would make corner() throw and hide which
        // case had the wrong count.
        ASSERT_EQ(v.size(), c.us.size() * 4) << c.what;
        for (size_t q = 0; q < c.us.size(); ++q) {
            EXPECT_NEAR(corner(v, q, 0).uv.x, c.us[q].x, 1e-4) << c.what << ", quad " << q;
            EXPECT_NEAR(corner(v, q, 1).uv.x, c.us[q].y, 1e-4) << c.what << ", quad " << q;
        }
    }
}

// The test above checks u; this one checks where the cuts lie. The material is used as loaded, and
// the expected cuts at x = 1 and x = 2 hold only while its tiling along the line is 1. The last
// quad stops at the line's end, 2.5.
TEST(LineRenderer, TheCutsFallOnTileBoundaries) {
    Rig rig;
    rig.line->setMaterial(rig.engine->resources().load<eng::Material>("Material/Stripe"));
    rig.line->setTileTexture(true);
    rig.line->setPositions({{0, 0}, {2.5f, 0}});
    const auto v = rig.vertices();
    ASSERT_EQ(v.size(), 12u);
    for (size_t q = 0; q < 3; ++q) {
        EXPECT_NEAR(corner(v, q, 0).position.x, static_cast<float>(q), 1e-5) << "quad " << q;
        EXPECT_NEAR(corner(v, q, 1).position.x, q == 2 ? 2.5f : q + 1.0f, 1e-5) << "quad " << q;
    }
}

TEST(LineRenderer, TheBatchCarriesThePictureBlendingAndPlace) {
    Rig rig;
    auto glow = rig.engine->resources().load<eng::Material>("Material/Glow");
    rig.line->setMaterial(glow);
    rig.line->setSortingLayer(eng::SortingLayer::Foreground);
    rig.line->setSortingOrder(5);
    rig.line->setPositions({{0, 0}, {1, 0}});
    const auto batches = rig.geometry();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].texture, glow->picture->file);
    EXPECT_EQ(batches[0].blend, eng::BlendMode::Additive);
    // The batch carries the layer as a plain number, so this pins the number that Foreground turns
    // into.
    EXPECT_EQ(batches[0].layer, 2);
    EXPECT_EQ(batches[0].order, 5);
    // Two triangles that share the diagonal from vertex 0 to vertex 2 make up the quad.
    EXPECT_EQ(batches[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // The line keeps its default white, and white times the material's colour is that colour
    // itself.
    expectNear(batches[0].vertices[0].color, glow->color, "white tinted by the material");
}

// The first two rows have a drawable line that is switched off or hidden; the other three are on
// but have no length, which must give no batch at all, not an empty one.
TEST(LineRenderer, DrawsNothingSwitchedOffHiddenOrWithoutLength) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        bool enabled, active;
    };
    const Case cases[] = {
        {"switched off", {{0, 0}, {1, 0}}, false, true},
        {"hidden object", {{0, 0}, {1, 0}}, true, false},
        {"one point", {{0, 0}}, true, true},
        {"no points", {}, true, true},
        {"every point the same", {{1, 1}, {1, 1}, {1, 1}}, true, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.line->setPositions(c.points);
        rig.line->setEnabled(c.enabled);
        rig.object->setActive(c.active);
        EXPECT_TRUE(rig.geometry().empty()) << c.what;
        rig.line->setEnabled(true);
        rig.object->setActive(true);
        // Switching everything back on must bring back the first two cases and leave the others
        // empty. The size is tested first so that points[1] is not read from a shorter list.
        // Comparing just the first two points is enough for this table, but not for a line whose
        // points differ only later.
        EXPECT_EQ(rig.geometry().empty(), c.points.size() < 2 || c.points[0] == c.points[1])
            << c.what << ", switched back on";
    }
}
