// The level pieces in process: balls (size classes, kinds, crush, blast, glide, win), lines
// (their second end, wall size and angle, following, breaking, the clean-up at a loss), glow
// variants, rotating areas and satellites. Each test builds a small level from the level base
// template and the piece templates.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/core/template.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "level/game_manager.h"
#include "pieces/areas_manager.h"
#include "pieces/line_piece.h"
#include "pieces/toplar.h"
#include "pieces/toplar_glow.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// A ball of a piece template at a position, named, with extra overrides.
json ball(const std::string& piece, const std::string& name, float x, float y,
          json set = json::object()) {
    // Fixes the x, y of the ball and puts it at depth 0. The "set" block is added only when a test
    // passes overrides, so a plain ball keeps its template's values.
    json b = {{"template", "Prefabs/Pieces/" + piece}, {"name", name}, {"position", {x, y, 0}}};
    if (!set.empty()) b["set"] = {{"", set}};
    return b;
}

// Takes the ball by value and returns the changed copy, so the caller's json stays as it was
// unless the result is stored back, as the open-chain test does with g[3].
json withLine(json b, json lineFields = json::object()) {
    json component = {{"type", "Line"}};
    for (auto& [k, v] : lineFields.items()) component[k] = v;
    // Replaces any components listed before instead of appending to them. json::array is spelled
    // out because a bare brace around a single json value can be read as a copy of that value
    // instead of a list holding it.
    b["components"] = json::array({component});
    return b;
}

// Writes a scene file into a temporary directory, starts a headless session on it and steps it by
// hand. Members are destroyed in reverse order, so the trace, which was given the engine, goes
// first, then the session, then the directory. Keep that order when adding members.
struct PieceLevel {
    TempDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<TraceLog> trace;

    // `objects` go beside the level base; `manager` overrides GameManager fields.
    explicit PieceLevel(json objects, json manager = json::object()) {
        json gm = {{"GameManager.VurusHakki", 3},
                   {"GameManager.PlayerHareketli", false},
                   {"GameManager.playerdonushizi", 0},
                   {"GameManager.LevelRengi", 1}};
        // Runs after the defaults are in place, so a test's value wins: {"LevelRengi", 6} replaces
        // the 1 above. Callers pass bare field names, as the prefix is added here.
        for (auto& [k, v] : manager.items()) gm["GameManager." + k] = v;
        json scene = {{"name", "Pieces"},
                      {"buildIndex", 5},
                      {"objects", json::array({{{"template", "Prefabs/LevelBase"},
                                                {"name", "Level"},
                                                {"set", {{"GameManager", gm}}}}})}};
        // Each level gets the outer ring, which the line tests depend on: a bullet that finds its
        // way open reaches the ring and wins, while one stopped by a wall loses.
        scene["objects"].push_back({{"template", "Prefabs/Pieces/OuterRing"}, {"name", "Outer"}});
        for (auto& o : objects) scene["objects"].push_back(o);
        Options o;
        o.headless = true;
        // The scene must be on disk before the session is constructed, because the options carry
        // only the path that write returns.
        o.sceneFile = dir.write("pieces.json", scene.dump());
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
    }
    eng::Engine& engine() { return session->engine(); }
    // The tests count time in these steps at 60 per second, so 0.7 s is 42 frames and 0.1 s is 6.
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    eng::GameObject* find(const std::string& path) { return engine().find(path); }
    template <class T>
    T* get(const std::string& path) {
        // Null stands for a missing object as well as a missing component. A test that uses the
        // result directly relies on both being present.
        eng::GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Fires a bullet from `from` along `degrees`.
    eng::GameObject* shoot(eng::Vec3 from, float degrees) {
        auto bullet = engine().resources().load<eng::Template>("Prefabs/Bullet");
        return engine().instantiate(*bullet, from, degrees);
    }
    // Crushes a ball the way a bullet does: sprite and trigger off, gone 0.7 s later.
    void crush(const std::string& path) {
        // The path must name a living ball, as the result is used unchecked. Switching the sprite
        // off is the signal the pieces react to; the delayed destroy leaves the ball among its
        // parent's children for 42 more frames.
        eng::GameObject* o = find(path);
        o->getComponent<eng::SpriteRenderer>()->setEnabled(false);
        o->getComponent<eng::CircleCollider>()->setEnabled(false);
        engine().destroy(o, 0.7f);
    }
    size_t count(const std::string& event, const std::string& key, const std::string& value) const {
        size_t n = 0;
        // The comparison yields 0 or 1, so n ends up as the number of events of that kind whose
        // field equals the value.
        for (auto& e : trace->of(event)) n += e[key] == value;
        return n;
    }
};

// A plain named parent without a template. The parent matters to the balls: a line looks for its
// second end among them, and a blast stays inside its own group.
json group(const std::string& name, json children, eng::Vec3 at = {}) {
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"children", children}};
}

}  // namespace

// Gives each ball a radius and drawing size that no valid class produces, then runs one frame. A
// valid class must overwrite both, and a class outside the range must leave both alone.
TEST(Balls, SizeClassesSetRadiusAndDrawingSize) {
    struct Case {
        const char* piece;
        int size;
        float radius;
        float drawing;
        // The class the piece holds after its start. Class 0 is turned into 2, which is why the
        // rows for 0 and 2 expect the same radius and drawing; other values, even 5 and -1, are
        // kept.
        int sizeAfter;
    };
    // The scene values (radius 0.7, drawing 2) stand when the class is outside 0 to 3.
    const Case cases[] = {{"Ball", 0, 0.54f, 1.0f, 2},     {"Ball", 1, 0.34f, 0.5f, 1},
                          {"Ball", 2, 0.54f, 1.0f, 2},     {"Ball", 3, 0.84f, 1.5f, 3},
                          {"Ball", 5, 0.7f, 2.0f, 5},      {"Ball", -1, 0.7f, 2.0f, -1},
                          {"BallWall", 3, 0.3f, 1.5f, 3},  {"BallWall", 1, 0.3f, 0.5f, 1},
                          {"BallBomb", 1, 0.34f, 0.5f, 1}, {"BallGlow", 0, 0.54f, 1.0f, 2}};
    for (const Case& c : cases) {
        json set = {{"CircleCollider.radius", 0.7}, {"SpriteRenderer.size", {2, 2}}};
        // The size field belongs to a different component on glow balls, so the override key
        // depends on the piece name: "BallGlow" gives ToplarGlow.Size, "BallWall" gives
        // Toplar.Size.
        set[std::string(c.piece).find("Glow") != std::string::npos ? "ToplarGlow.Size"
                                                                   : "Toplar.Size"] = c.size;
        PieceLevel level(
            json::array({group("G", json::array({ball(c.piece, "Ball (0)", 5, 5, set)}))}));
        level.frames(1);
        eng::GameObject* b = level.find("G/Ball (0)");
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->getComponent<eng::CircleCollider>()->radius, c.radius)
            << c.piece << " " << c.size;
        EXPECT_FLOAT_EQ(b->getComponent<eng::SpriteRenderer>()->size().x, c.drawing)
            << c.piece << " " << c.size;
        // Both ball components are reached through BallPiece, so one check serves plain and glow
        // rows alike.
        auto* piece = b->getComponent<BallPiece>();
        EXPECT_EQ(piece->Size, c.sizeAfter);
    }
}

// The tag decides what a bullet does. "Duvar" is shared by wall balls and the walls of lines, and
// hitting either loses the level. A bomb starts as "Untagged" and takes "Bomba" only when it goes
// off.
TEST(Balls, WallBallsAreRetaggedAndOthersKeepTheirTag) {
    PieceLevel level(json::array({group(
        "G", json::array({ball("Ball", "Ball (0)", 3, 3), ball("BallWall", "Ball (1)", -3, 3),
                          ball("BallBomb", "Ball (2)", 3, -3)}))}));
    level.frames(1);
    EXPECT_EQ(level.find("G/Ball (0)")->tag(), "Gecerli");
    EXPECT_EQ(level.find("G/Ball (1)")->tag(), "Duvar");
    EXPECT_EQ(level.find("G/Ball (2)")->tag(), "Untagged");
}

TEST(Balls, ABulletCrushesAValidBall) {
    PieceLevel level(json::array({group("G", json::array({ball("Ball", "Ball (0)", 3, 0)}))}));
    level.frames(40);
    // References are used instead of raw pointers because they turn false once their object is
    // destroyed, which is what the later checks ask. A raw pointer would dangle there.
    eng::ObjectRef bullet(level.shoot({0.7f, 0, 0}, 0));
    eng::ObjectRef b(level.find("G/Ball (0)"));
    auto* sprite = b->getComponent<eng::SpriteRenderer>();
    int hitFrame = 0;
    // Steps one frame at a time and stops on the frame of the hit, so the checks below see the
    // state at the end of that very frame. Without a hit in 5 frames hitFrame stays 0 and the test
    // ends at the assertion.
    for (int i = 1; i <= 5 && !hitFrame; ++i) {
        level.frames(1);
        if (!sprite->enabled()) hitFrame = i;
    }
    ASSERT_GT(hitFrame, 0);
    EXPECT_FALSE(bullet) << "the bullet is gone at the end of the contact's frame";
    EXPECT_FALSE(b->getComponent<eng::CircleCollider>()->enabled());
    EXPECT_EQ(level.count("sound", "clip", "Music/crush2"), 1u);
    level.frames(1);
    EXPECT_EQ(level.count("spawn", "template", "TopPatlama"), 1u)
        << "the burst shows the next frame";
    // With the single frame above, this makes 41 frames since the hit, one short of 42, so the
    // ball must still exist. Two more make 43 and it must be gone.
    level.frames(40);  // 0.7 s after the hit is 42 frames
    EXPECT_TRUE(b);
    level.frames(2);
    EXPECT_FALSE(b);
}

TEST(Balls, ABulletOnAWallBallLosesAndTheBallGlidesIn) {
    PieceLevel level(json::array({group("G", json::array({ball("BallWall", "Ball (0)", 3, 0)}))}));
    level.frames(40);
    eng::ObjectRef bullet(level.shoot({0.7f, 0, 0}, 0));
    // Stops at the first frame with a loss, so the bullet and sound checks are made right after
    // the contact and not some frames later.
    for (int i = 0; i < 3 && !GameManager::GameOver; ++i) level.frames(1);
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(level.count("sound", "clip", "Music/crush2"), 1u);
    eng::GameObject* b = level.find("G/Ball (0)");
    EXPECT_TRUE(b->getComponent<eng::SpriteRenderer>()->enabled()) << "it stays visible";
    // The glide closes 15% of the remaining distance per frame, so 3 units shrink to 3 * 0.85^60,
    // about 0.0002, well under the limit of 0.01.
    level.frames(60);
    EXPECT_LT(b->position().length(), 0.01f) << "and glides into the centre";
}

TEST(Balls, TheLossGlideMovesNinePerSecondOfTheWay) {
    PieceLevel level(json::array({group("G", json::array({ball("Ball", "Ball (0)", 3, 4)}))}));
    level.frames(2);
    // The loss is set by hand, so no bullet or contact takes part and exactly one frame of glide
    // is measured.
    GameManager::GameOver = true;
    level.frames(1);
    const eng::Vec3 p = level.find("G/Ball (0)")->position();
    // One frame covers 9 / 60 = 0.15 of the way to the centre: 3 * 0.85 = 2.55 and 4 * 0.85 = 3.4.
    EXPECT_NEAR(p.x, 2.55f, 1e-4);
    EXPECT_NEAR(p.y, 3.4f, 1e-4);
}

TEST(Balls, AnExplodingBallBlastsItsOwnGroupOnly) {
    json g = json::array({ball("BallBomb", "Ball (0)", 3, 0), ball("BallWall", "Ball (1)", 0, 3),
                          ball("BallBomb", "Ball (2)", -3, 0), ball("Ball", "Ball (3)", 0, -3)});
    // This ball is about 6.7 units from the bomb that gets shot, far inside the blast radius of
    // 30. Its survival therefore shows that the group limits the blast, not the distance.
    json other = json::array({ball("BallWall", "Ball (0)", 6, 6)});
    PieceLevel level(json::array({group("G", g), group("H", other)}));
    level.frames(40);
    level.shoot({0.7f, 0, 0}, 0);
    eng::GameObject* bomb = level.find("G/Ball (0)");
    int frame = 0;
    // Waits for the tag change that marks the detonation, since the bullet needs a few frames to
    // arrive. The frame number is kept only for the failure message.
    for (int i = 1; i <= 4 && bomb->tag() != "Bomba"; ++i) {
        level.frames(1);
        frame = i;
    }
    ASSERT_EQ(bomb->tag(), "Bomba") << "after " << frame << " frames";
    EXPECT_FALSE(bomb->getComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FLOAT_EQ(bomb->getComponent<eng::CircleCollider>()->radius, 30);
    // Five frames are about 0.083 s, so the checks below run while the blast is still active.
    level.frames(5);  // within the blast's 0.1 s
    EXPECT_EQ(level.count("spawn", "template", "ExpoTopPatlama"), 2u)
        << "the bomb and the blasted bomb burst";
    EXPECT_FALSE(level.find("G/Ball (1)")->getComponent<eng::SpriteRenderer>()->enabled())
        << "same-group wall ball crushed";
    auto* secondBomb = level.find("G/Ball (2)");
    EXPECT_FALSE(secondBomb->getComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_NE(secondBomb->tag(), "Bomba") << "no chain detonation";
    EXPECT_TRUE(level.find("G/Ball (3)")->getComponent<eng::SpriteRenderer>()->enabled())
        << "valid balls untouched";
    EXPECT_TRUE(level.find("H/Ball (0)")->getComponent<eng::SpriteRenderer>()->enabled())
        << "other groups untouched";
    // A wall ball crushed by a blast does not count as a loss, unlike one hit by a bullet.
    EXPECT_FALSE(GameManager::GameOver);
    // The reference has to be taken while the crushed ball still exists. The 5 frames above and
    // the 30 below add up to about 0.58 s, past the 0.5 s removal.
    eng::ObjectRef blasted(level.find("G/Ball (1)"));
    level.frames(30);
    EXPECT_FALSE(blasted) << "crushed balls leave 0.5 s later";
}

TEST(Balls, AtAWinEveryBallBurstsAndLeaves) {
    PieceLevel level(json::array({group(
        "G", json::array({ball("Ball", "Ball (0)", 3, 0), ball("BallWall", "Ball (1)", -3, 0)}))}));
    level.frames(40);
    // Set by hand, so the balls burst without being hit. The sprites go off in the first frame and
    // the bursts are counted after the second, the same one-frame gap as after a bullet hit.
    GameManager::GameWin = true;
    eng::ObjectRef a(level.find("G/Ball (0)")), b(level.find("G/Ball (1)"));
    level.frames(1);
    EXPECT_FALSE(a->getComponent<eng::SpriteRenderer>()->enabled());
    EXPECT_FALSE(b->getComponent<eng::SpriteRenderer>()->enabled());
    level.frames(1);
    EXPECT_EQ(level.count("spawn", "template", "TopPatlama"), 2u);
    level.frames(30);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST(Balls, GlowBallsBurstTheSameInEveryScheme) {
    for (int scheme : {1, 2, 6}) {
        PieceLevel level(
            json::array({group("G", json::array({ball("BallGlow", "BallGlow (0)", 3, 0)}))}),
            {{"LevelRengi", scheme}});
        level.frames(40);
        // No bullet is needed: a disabled sprite alone makes the ball burst on its next update.
        // This isolates the choice of burst from the contact code.
        level.find("G/BallGlow (0)")->getComponent<eng::SpriteRenderer>()->setEnabled(false);
        level.frames(1);
        EXPECT_EQ(level.count("spawn", "template", "TopPatlama5"), 1u) << "scheme " << scheme;
    }
}

TEST(Balls, BurstsFollowTheLevelColour) {
    struct Case {
        int scheme;
        const char* burst;  // empty: none
    };
    // Schemes 0 and 1 share a burst, and scheme 6 leaves plain balls without one. Glow balls do
    // not follow this table; they use one burst in the schemes tested above.
    const Case cases[] = {{0, "TopPatlama"},
                          {1, "TopPatlama"},
                          {2, "TopPatlama2"},
                          {3, "TopPatlama3"},
                          {4, "TopPatlama4"},
                          {5, "TopPatlama5"},
                          {6, ""},
                          {7, "TopPatlama7"}};
    for (const Case& c : cases) {
        PieceLevel level(json::array({group("G", json::array({ball("Ball", "Ball (0)", 3, 0)}))}),
                         {{"LevelRengi", c.scheme}});
        level.frames(2);
        auto* b = level.get<Toplar>("G/Ball (0)");
        // A missing burst is turned into an empty string so that it can be compared with the
        // table; reading path through a null reference is avoided.
        EXPECT_EQ(b->NormalpatlamaTop ? b->NormalpatlamaTop->path : std::string(), c.burst)
            << "scheme " << c.scheme;
    }
}

TEST(Lines, TheSecondEndIsTheNextBallOfTheGroup) {
    json g = json::array(
        {withLine(ball("Ball", "Ball (0)", 2, 0)), withLine(ball("Ball", "Ball (1)", 0, 2)),
         withLine(ball("Ball", "Ball (2)", -2, 0)), ball("Ball", "Ball (3)", 0, -2)});
    // The last ball of an open chain has no line: no Ball (4).
    g[3] = withLine(g[3]);
    PieceLevel level(json::array({group("G", g)}));
    level.frames(2);
    // The match follows the number in the name, not the position: Ball (2) joins Ball (3).
    EXPECT_EQ(level.get<Line>("G/Ball (2)")->gameObject2.get(), level.find("G/Ball (3)"));
    EXPECT_FALSE(level.get<Line>("G/Ball (3)")->gameObject2);
    EXPECT_EQ(level.find("G/Ball (3)")->findChild("Line"), nullptr)
        << "no line, wall or shield burst";
    EXPECT_NE(level.find("G/Ball (2)")->findChild("Line"), nullptr);
}

TEST(Lines, AClosedRingJoinsItsLastBallToTheFirst) {
    json g =
        json::array({withLine(ball("Ball", "Ball (0)", 2, 0)),
                     withLine(ball("Ball", "Ball (1)", -2, 0),
                              {{"SonObject", true}, {"gameObject2", {{"ref", "G/Ball (0)"}}}})});
    PieceLevel level(json::array({group("G", g)}));
    level.frames(2);
    EXPECT_EQ(level.get<Line>("G/Ball (1)")->gameObject2.get(), level.find("G/Ball (0)"));
    EXPECT_NE(level.find("G/Ball (1)")->findChild("Line"), nullptr);
}

// The wall is shorter than the gap between the ball centres: 0.78 of it normally, 0.9 with
// FullHareketliTop. For a gap of 2 that gives 1.56 or 1.8, and for 3 it gives 2.34. The wall sits
// at the midpoint.
TEST(Lines, WallSizeAndAngleFollowTheSegment) {
    struct Case {
        eng::Vec3 a, b;
        bool full;
        float length, angle;
    };
    const Case cases[] = {{{3, 0, 0}, {5, 0, 0}, false, 1.56f, 0},
                          {{3, 0, 0}, {5, 0, 0}, true, 1.8f, 0},
                          {{0, 3, 0}, {0, 6, 0}, false, 2.34f, 90},
                          {{1, 1, 0}, {0, 2, 0}, false, 0.78f * std::sqrt(2.0f), -45}};
    for (const Case& c : cases) {
        json g = json::array(
            {withLine(ball("Ball", "Ball (0)", c.a.x, c.a.y), {{"FullHareketliTop", c.full}}),
             ball("Ball", "Ball (1)", c.b.x, c.b.y)});
        PieceLevel level(json::array({group("G", g)}));
        level.frames(2);
        auto* line = level.get<Line>("G/Ball (0)");
        ASSERT_TRUE(line->_box);
        EXPECT_NEAR(line->_box->size.x, c.length, 1e-4) << c.full;
        EXPECT_NEAR(line->_box->size.y, 0.16f, 1e-6);
        EXPECT_NEAR(line->angleparticle, c.angle, 1e-3);
        EXPECT_EQ(line->_box->gameObject().tag(), "Duvar");
        const eng::Vec3 mid = (c.a + c.b) / 2;
        EXPECT_NEAR(line->_box->gameObject().position().x, mid.x, 1e-4);
        EXPECT_NEAR(line->_box->gameObject().position().y, mid.y, 1e-4);
        // This is the full distance between the centres, without the shortening applied to the
        // wall.
        EXPECT_NEAR(line->aralikparticle, eng::distance(c.a, c.b), 1e-5);
    }
    // The angle function is also checked without a level, including the vertical case, where the x
    // difference is zero.
    EXPECT_NEAR(LinePiece::segmentAngle({0, 0, 0}, {0, 3, 0}), 90, 1e-4);
    EXPECT_NEAR(LinePiece::segmentAngle({1, 1, 0}, {0, 2, 0}), -45, 1e-4);
}

TEST(Lines, TheWallStopsFollowingOnThe68thFrame) {
    json g =
        json::array({withLine(ball("Ball", "Ball (0)", 3, 0)), ball("Ball", "Ball (1)", 5, 0)});
    PieceLevel level(json::array({group("G", g)}));
    level.frames(1);  // the start step and the first frame update
    auto* line = level.get<Line>("G/Ball (0)");
    ASSERT_TRUE(line->HareketliTop);
    int turnedOff = 0;
    // Starts at 2 because the frame above already ran the first update. If the flag does not drop
    // within 80 updates, turnedOff stays 0 and the comparison fails.
    for (int update = 2; update <= 80 && !turnedOff; ++update) {
        level.frames(1);
        if (!line->HareketliTop) turnedOff = update;
    }
    EXPECT_EQ(turnedOff, 68);
}

TEST(Lines, ACrushedEndBreaksTheLineAndOpensTheWall) {
    json g =
        json::array({withLine(ball("Ball", "Ball (0)", 4, -2)), ball("Ball", "Ball (1)", 4, 2)});
    PieceLevel level(json::array({group("G", g)}));
    level.frames(40);
    eng::ObjectRef lineObject(level.find("G/Ball (0)/Line"));
    ASSERT_TRUE(lineObject);
    auto* line = level.get<Line>("G/Ball (0)");
    // Crushes the far end, not the ball that owns the line, and only through its sprite. The line
    // must notice this by watching its second end.
    level.find("G/Ball (1)")->getComponent<eng::SpriteRenderer>()->setEnabled(false);
    level.frames(1);
    EXPECT_FALSE(lineObject) << "the line and its wall are gone";
    ASSERT_TRUE(line->particle);
    EXPECT_TRUE(line->particle->activeSelf()) << "the shield burst shows";
    EXPECT_TRUE(line->_patlamakalkanparticle->isPlaying());
    // A bullet now passes where the wall was and reaches the outer ring.
    level.shoot({0.7f, 0, 0}, 0);
    level.frames(10);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_TRUE(GameManager::GameWin);
}

// The counterpart of the test above, with the same layout and shot but no crushed ball. It shows
// that the win there comes from the broken line and not from a gap in the wall.
TEST(Lines, AnUnbrokenWallLosesTheShot) {
    json g =
        json::array({withLine(ball("Ball", "Ball (0)", 4, -2)), ball("Ball", "Ball (1)", 4, 2)});
    PieceLevel level(json::array({group("G", g)}));
    level.frames(40);
    level.shoot({0.7f, 0, 0}, 0);
    level.frames(10);
    EXPECT_TRUE(GameManager::GameOver);
}

TEST(Lines, ALossClearsLinesAndShieldBursts) {
    json g = json::array(
        {withLine(ball("Ball", "Ball (0)", 4, -2)), withLine(ball("Ball", "Ball (1)", 4, 2))});
    // Gives Ball (1) a next ball. Without it the second line would not be created and the
    // assertion on lineB would stop the test.
    g.push_back(ball("Ball", "Ball (2)", -4, 2));
    PieceLevel level(json::array({group("G", g)}));
    level.frames(40);
    eng::ObjectRef lineA(level.find("G/Ball (0)/Line")), lineB(level.find("G/Ball (1)/Line"));
    // The shield burst object exists from the start but stays hidden until its line breaks, so a
    // loss has to remove it as well.
    eng::ObjectRef shieldA(level.get<Line>("G/Ball (0)")->particle);
    ASSERT_TRUE(lineA && lineB && shieldA);
    GameManager::GameOver = true;
    level.frames(1);
    EXPECT_FALSE(lineA);
    EXPECT_FALSE(lineB);
    EXPECT_FALSE(shieldA) << "removed without playing";
    level.frames(2);
    EXPECT_EQ(level.get<Line>("G/Ball (0)"), nullptr)
        << "the ball drops its Line component after 0.01 s";
}

TEST(Lines, GlowLinesJoinGlowBallsOnlyWithTheirOwnLook) {
    json g = json::array({{{"template", "Prefabs/Pieces/BallGlow"},
                           {"name", "BallGlow (0)"},
                           {"position", {3, 0, 0}},
                           {"components", {{{"type", "LineGlow"}}}}},
                          ball("Ball", "Ball (1)", 5, 0),
                          ball("BallGlow", "BallGlow (1)", 3, 3)});
    for (int scheme : {2, 6}) {
        PieceLevel level(json::array({group("G", g)}), {{"LevelRengi", scheme}});
        level.frames(2);
        auto* line = level.get<LineGlow>("G/BallGlow (0)");
        EXPECT_EQ(line->gameObject2.get(), level.find("G/BallGlow (1)")) << "never Ball (1)";
        ASSERT_TRUE(line->line);
        ASSERT_TRUE(line->line->material());
        EXPECT_EQ(line->line->material()->path, "Material/DuvarRenk6");
        ASSERT_TRUE(line->patlamaKalkan);
        EXPECT_EQ(line->patlamaKalkan->path, "KalkanPatlama5");
    }
}

namespace {
json area(json switches, json children) {
    json a = {{"template", "Prefabs/Pieces/Area"}, {"name", "A"}, {"children", children}};
    // Starts as null and becomes an object when the first switch is stored. The tests here pass at
    // least DuzHizi, so it is filled.
    json set;
    for (auto& [k, v] : switches.items()) set["AreasManager." + k] = v;
    a["set"] = {{"", set}};
    return a;
}
json areaBalls() {
    return json::array({ball("Ball", "Ball (0)", 3, 0), ball("Ball", "Ball (1)", -3, 0),
                        ball("Ball", "Ball (2)", 0, 3)});
}
}  // namespace

TEST(Areas, AnAreaTurnsAtTheNegatedSpeed) {
    PieceLevel level(json::array({area({{"DuzHizi", 30}}, areaBalls())}));
    level.frames(2);
    auto* hinge = level.get<eng::HingeJoint>("A");
    EXPECT_FLOAT_EQ(hinge->motor().motorSpeed, -30);
    EXPECT_FLOAT_EQ(hinge->motor().maxMotorTorque, 1000);
    // Taken after the motor is running, so only the next second is measured: 60 frames at -30
    // degrees per second give -30 degrees. Wrapping the difference keeps the result right if the
    // angle crosses the 180 degree mark.
    const float before = level.find("A")->rotation();
    level.frames(60);
    EXPECT_NEAR(eng::wrapDegrees(level.find("A")->rotation() - before), -30, 3);
}

TEST(Areas, AnIdleAreaKeepsItsMotorOff) {
    PieceLevel level(json::array({area({{"DuzHizi", 30}, {"DinamikDonsun", false}}, areaBalls())}));
    level.frames(30);
    auto* hinge = level.get<eng::HingeJoint>("A");
    EXPECT_FALSE(hinge->useMotor);
    // The speed is not even copied to the motor while the area is idle, although DuzHizi is 30.
    EXPECT_FLOAT_EQ(level.get<AreasManager>("A")->_Motor.motorSpeed, 0);
}

TEST(Areas, ACrushReversesOnceAndOnlyAfterTheSpacing) {
    PieceLevel level(
        json::array({area({{"DuzHizi", 30}, {"VuruldugundaTersDon", true}}, areaBalls())}));
    level.frames(60);  // 1 s in: past the 0.8 s spacing
    auto* areaManager = level.get<AreasManager>("A");
    level.crush("A/Ball (0)");
    level.crush("A/Ball (1)");
    level.frames(1);
    // The flag flips with each reversal, so a second one in the same frame would have set it back
    // to false.
    EXPECT_TRUE(areaManager->tersedon) << "two crushes in one frame reverse once";
    EXPECT_FLOAT_EQ(level.get<eng::HingeJoint>("A")->motor().motorSpeed, -30)
        << "the motor follows next frame";
    level.frames(1);
    EXPECT_FLOAT_EQ(level.get<eng::HingeJoint>("A")->motor().motorSpeed, 30);
    // The crushed balls are still children for 0.7 s; the next reversal needs 0.8 s more, by which
    // time they have left, so the area keeps its new direction.
    level.frames(60);
    EXPECT_TRUE(areaManager->tersedon);
}

TEST(Areas, StopOnHitFreezesForGood) {
    // Both reactions are switched on to show that the stop wins: the speed ends at 0 and the area
    // does not turn back.
    PieceLevel level(json::array(
        {area({{"DuzHizi", 30}, {"VuruldugundaDur", true}, {"VuruldugundaTersDon", true}},
              areaBalls())}));
    // Only 0.5 s have passed, less than the 0.8 s a reversal has to wait for, so the stop is shown
    // not to depend on that spacing.
    level.frames(30);
    level.crush("A/Ball (2)");
    level.frames(1);
    auto* m = level.get<AreasManager>("A");
    EXPECT_TRUE(m->Durdu);
    EXPECT_FALSE(m->DinamikDonsun);
    EXPECT_FLOAT_EQ(m->DuzHizi, 0);
    EXPECT_FLOAT_EQ(m->TersHizi, -30);
    EXPECT_FALSE(level.get<eng::HingeJoint>("A")->useMotor);
    const float at = level.find("A")->rotation();
    // An area still turning at 30 degrees per second would move 30 degrees in this time, far
    // beyond the half degree allowed.
    level.frames(60);
    EXPECT_NEAR(level.find("A")->rotation(), at, 0.5f) << "frozen";
}

TEST(Areas, AreasLoseMotorHingeAndBodyAtTheEnd) {
    for (bool win : {true, false}) {
        PieceLevel level(json::array({area({{"DuzHizi", 30}}, areaBalls())}));
        level.frames(30);
        (win ? GameManager::GameWin : GameManager::GameOver) = true;
        level.frames(1);
        // The object itself stays, along with its balls; only the parts that turn it are removed,
        // within one frame of either ending.
        eng::GameObject* a = level.find("A");
        EXPECT_EQ(a->getComponent<AreasManager>(), nullptr);
        EXPECT_EQ(a->getComponent<eng::HingeJoint>(), nullptr);
        EXPECT_EQ(a->getComponent<eng::Rigidbody>(), nullptr);
    }
}

TEST(Satellites, FollowTheirPlanetUnlessTheLinkIsBroken) {
    for (bool broken : {false, true}) {
        // Placed far from the planet, which circles the origin at radius 3, so ending up near it
        // can only come from following.
        json moon = ball("Ball", "Moon", 9, 9);
        moon["components"] = {{{"type", "UyduScript"},
                               {"SonrakiGezegen", {{"ref", "A/Ball (0)"}}},
                               {"baglantibozuldu", broken}}};
        PieceLevel level(json::array({area({{"DuzHizi", 60}}, areaBalls()), moon}));
        level.frames(60);
        const eng::Vec3 planet = level.find("A/Ball (0)")->position();
        const eng::Vec3 at = level.find("Moon")->position();
        if (broken) {
            // Exact equality is intended: with the link broken the position must not be written at
            // all.
            EXPECT_EQ(at, (eng::Vec3{9, 9, 0}));
        } else {
            // The planet moves at 60 degrees per second on radius 3, about 0.05 units per frame,
            // so 0.2 leaves room for the one-frame lag.
            EXPECT_NEAR(eng::distance(at, planet), 0, 0.2f) << "follows (one frame behind at most)";
        }
    }
}
