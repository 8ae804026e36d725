// The level tool (tools/make_levels): a fixture description generated into a scene and loaded by
// the engine (ball names and line settings, positions, kinds, areas, satellites, level switches),
// bad descriptions with their one message, the stale check, and every committed level scene
// loaded and run: it builds, and each line the description implies finds its second ball.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/make_engine.h"
#include "level/game_manager.h"
#include "level/level_colors.h"
#include "level/level_timers.h"
#include "level/player_script.h"
#include "level_tool/contrast.h"
#include "level_tool/description.h"
#include "level_tool/files.h"
#include "level_tool/layout.h"
#include "pieces/areas_manager.h"
#include "pieces/line_piece.h"
#include "pieces/toplar.h"
#include "pieces/toplar_glow.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The tool is expected in the same folder as the game program, so both must be built into one
// place.
fs::path toolBinary() {
    return fs::path(GAME_BINARY).parent_path() / "make_levels";
}
fs::path fixtureDescriptions() {
    return fs::path(TEST_SCENES) / "level_tool" / "good";
}
// Starts with a space, so it can be added straight to the end of an argument string.
std::string assetsArg() {
    return " --assets " + std::string(GAME_SOURCE_ASSETS);
}

// Copies fixture files into the folder "in" of `dir`.
void copyFixture(const TempDir& dir, std::initializer_list<const char*> files) {
    fs::create_directories(dir.file("in"));
    for (const char* f : files)
        fs::copy_file(fixtureDescriptions() / f, fs::path(dir.file("in")) / f);
}

// What one run of the tool left behind. The status stays -1 if the tool did not exit by itself.
struct ToolRun {
    int status = -1;
    std::string errors;  // standard error
};

// Runs the tool to its end through the shell and drops its standard output. Standard error goes to
// a file in a folder of its own, which is read back before that folder goes out of scope. In these
// tests status 0 means done or current, 1 that the check found something stale and 2 that a
// description or palette was refused.
ToolRun runTool(const std::string& args) {
    TempDir dir;
    const std::string err = dir.file("stderr.txt");
    const std::string command = toolBinary().string() + " " + args + " > /dev/null 2> " + err;
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = readFile(err);
    return run;
}

json readJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// An engine on the game's own assets only (its build list is the game's).
std::unique_ptr<eng::Engine> gameEngine() {
    registerTestTypes();
    eng::EngineConfig config;
    config.assetFolders = {eng::defaultAssetFolder()};
    return eng::makeEngine(config);
}

// Counts the objects named "Line" that hang directly under an object with a LinePiece. Each one
// stands for a ball that has found its second ball, so the sum can be set against impliedLines.
int lineObjects(const eng::Engine& e) {
    int n = 0;
    e.forEachObject([&](eng::GameObject& o) {
        n += o.name() == "Line" && o.parent() && o.parent()->getComponent<LinePiece>();
    });
    return n;
}

// Lines a group description implies: one from every ball whose next place holds a ball (the
// first place after the last when the ring is closed).
int impliedLines(const json& group) {
    // For "vvv-vv" with closed false, the lines are 0-1, 1-2 and 4-5, so 3: place 2 looks at a
    // gap, place 3 is the gap and place 5 is the open end. With closed true, or no such key, place
    // 5 also joins place 0 and the sum is 4.
    const std::string balls = group["balls"];
    const bool closed = group.value("closed", true);
    int lines = 0;
    for (size_t i = 0; i < balls.size(); ++i) {
        const bool last = i + 1 == balls.size();
        if (balls[i] == '-' || (last && !closed)) continue;
        const size_t next = last ? 0 : i + 1;
        // A closed ring of one ball has itself as its next place; the first test keeps it from
        // counting a line to itself.
        lines += next != i && balls[next] != '-';
    }
    return lines;
}

// Adds up the three kinds of group. A kind the description leaves out counts as an empty list.
int impliedLines(const fs::path& description) {
    const json d = readJson(description);
    int lines = 0;
    for (const char* list : {"rings", "areas", "satellites"})
        for (const json& g : d.value(list, json::array())) lines += impliedLines(g);
    return lines;
}

// The fixture description generated once into a temporary folder; each test that asks for it
// gets a fresh engine with the generated scene loaded (not yet run).
class LevelTool : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the tool runs a single
    // time for the tests that read its output. If the run fails, ASSERT_EQ returns before the
    // scene file is read.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        const ToolRun run = runTool("--in " + fixtureDescriptions().string() + " --out " +
                                    dir_->file("Scenes") + assetsArg());
        ASSERT_EQ(run.status, 0) << run.errors;
        scene_ = new json(readJson(dir_->file("Scenes/Level1.json")));
    }
    static void TearDownTestSuite() {
        delete scene_;
        delete dir_;
    }
    // Builds the engine at the first call in a test and returns the same one after that.
    // GoogleTest makes a new LevelTool for each test, so what one test does to its engine does not
    // reach the next. applyPendingLoad brings the scene in without a frame, so positions can be
    // checked before anything moves.
    eng::Engine& fixture() {
        if (!engine_) {
            engine_ = gameEngine();
            engine_->loadSceneFile(dir_->file("Scenes/Level1.json"));
            engine_->applyPendingLoad();
        }
        return *engine_;
    }
    // Paths may start at the group's own name, such as "Closed/Ball (0)". Null means that nothing
    // was found.
    eng::GameObject* find(const std::string& path) { return fixture().find(path); }
    // The generated group object under "Alanlar".
    static const json& groupJson(const std::string& name) {
        // The loop goes over references, so the returned object is part of scene_ and stays good
        // until the suite is torn down.
        for (const json& g : (*scene_)["objects"][0]["set"]["Alanlar"]["children"])
            if (g["name"] == name) return g;
        throw std::runtime_error("no group " + name);
    }

    // The folder and the parsed scene are static because the suite's set-up is; the engine is a
    // plain member so that each test starts without one.
    static TempDir* dir_;
    static json* scene_;
    std::unique_ptr<eng::Engine> engine_;
};
TempDir* LevelTool::dir_ = nullptr;
json* LevelTool::scene_ = nullptr;

// One group of the fixture: the places its balls take, and where each line goes
// ('n' the next ball by look-up, 'f' back to the first ball, 'e' the chain ends).
struct GroupCase {
    const char* name;
    int places;
    double radius, startAngle;
    bool glow;
    // The place of each ball in child order; a jump in the numbers is an empty place.
    std::vector<int> ballPlaces;
    const char* ends;
};

// The expected contents of the fixture's Level1. Chain shows how places and ball numbers part:
// place 2 of its 6 is empty, so Ball (1) has no neighbour and ends a chain, and Ball (2) sits at
// place 3. Its last ball ends too because the group is open. Halo has no ball at place 3, so its
// Ball (2) ends there.
const std::vector<GroupCase> kGroups = {
    {"Closed", 4, 2.5, 90, false, {0, 1, 2, 3}, "nnnf"},
    {"Chain", 6, 3.8, 0, false, {0, 1, 3, 4, 5}, "nenne"},
    {"Halo", 4, 5, 0, true, {0, 1, 2}, "nne"},
    {"Wheel", 6, 6.5, 0, false, {0, 1, 2, 3, 4, 5}, "nnnnnf"},
    {"Brake", 8, 8, 10, false, {0, 1, 2, 3, 4, 5, 6, 7}, "nnnnnnnf"},
    {"Moon", 3, 1.2, 0, false, {0, 1, 2}, "nnf"},
};

// k is the ball's place among the group's children, not on the circle: the ball at place 3 of
// Chain is "Ball (2)".
std::string ballName(const GroupCase& g, size_t k) {
    return std::string(g.glow ? "BallGlow (" : "Ball (") + std::to_string(k) + ")";
}

}  // namespace

TEST_F(LevelTool, BallsAreNamedInChildOrderWithTheirLineSettings) {
    for (const GroupCase& g : kGroups) {
        const json& group = groupJson(g.name);
        // Stops here on a wrong count, since the loop below indexes the children by the expected
        // number.
        ASSERT_EQ(group["children"].size(), g.ballPlaces.size()) << g.name;
        for (size_t k = 0; k < g.ballPlaces.size(); ++k) {
            const json& ball = group["children"][k];
            SCOPED_TRACE(std::string(g.name) + " ball " + std::to_string(k));
            EXPECT_EQ(ball["name"], ballName(g, k));
            const json& line = ball["components"][0];
            EXPECT_EQ(line["type"], g.glow ? "LineGlow" : "Line");
            const char end = g.ends[k];
            // SonObject is set both for a line back to the first ball and for a chain's end. What
            // tells the two apart is gameObject2, which is there only when the ring closes.
            EXPECT_EQ(line["SonObject"], end != 'n');
            if (end == 'f') {
                EXPECT_EQ(line["gameObject2"]["ref"],
                          "Level/Alanlar/" + std::string(g.name) + "/" + ballName(g, 0));
            } else {
                EXPECT_FALSE(line.contains("gameObject2"));
            }
        }
    }
}

TEST_F(LevelTool, BallsSitOnTheirCircleByPlace) {
    for (const GroupCase& g : kGroups) {
        for (size_t k = 0; k < g.ballPlaces.size(); ++k) {
            // Places are spread evenly, counted anticlockwise from startAngle in degrees. Chain's
            // Ball (2) is at place 3 of 6, so 0 + 360 * 3 / 6 = 180 degrees and the expected
            // position is (-3.8, 0). Brake starts at 10 degrees, which puts its Ball (1) at 55.
            const double angle =
                (g.startAngle + 360.0 * g.ballPlaces[k] / g.places) * std::numbers::pi / 180;
            const eng::Vec3 p = find(std::string(g.name) + "/" + ballName(g, k))->localPosition();
            EXPECT_NEAR(p.x, g.radius * std::cos(angle), 1e-3) << g.name << " " << k;
            EXPECT_NEAR(p.y, g.radius * std::sin(angle), 1e-3) << g.name << " " << k;
        }
    }
}

TEST_F(LevelTool, GroupNamesAreUniqueAndLiveUnderAlanlar) {
    eng::GameObject* alanlar = find("Alanlar");
    ASSERT_NE(alanlar, nullptr);
    std::set<std::string> names;
    for (size_t i = 0; i < alanlar->childCount(); ++i) names.insert(alanlar->child(i)->name());
    // A repeated name would leave the set smaller than the number of children. With the size equal
    // to that of kGroups and each expected name present, there can be no extra group either.
    EXPECT_EQ(names.size(), alanlar->childCount());
    EXPECT_EQ(names.size(), kGroups.size());
    for (const GroupCase& g : kGroups) EXPECT_TRUE(names.count(g.name)) << g.name;
}

// The four letters cover the four settings of Gecilebilir and PatlayanTop: v sets the first, w
// neither, x the second and s both. The tag "Gecerli" does not simply follow Gecilebilir: the v
// ball has it, while the s ball has the same switch and stays Untagged.
TEST_F(LevelTool, LettersGiveTheirKindsSwitchesAndTags) {
    struct Kind {
        const char* ball;
        bool gecilebilir, patlayan;
        const char* tag;
    };
    // "Closed" is "vwxs".
    for (const Kind k : {Kind{"Closed/Ball (0)", true, false, "Gecerli"},
                         Kind{"Closed/Ball (1)", false, false, "Untagged"},
                         Kind{"Closed/Ball (2)", false, true, "Untagged"},
                         Kind{"Closed/Ball (3)", true, true, "Untagged"}}) {
        eng::GameObject* ball = find(k.ball);
        ASSERT_NE(ball, nullptr) << k.ball;
        auto* toplar = ball->getComponent<Toplar>();
        ASSERT_NE(toplar, nullptr) << k.ball;
        EXPECT_EQ(toplar->Gecilebilir, k.gecilebilir) << k.ball;
        EXPECT_EQ(toplar->PatlayanTop, k.patlayan) << k.ball;
        EXPECT_EQ(ball->tag(), k.tag) << k.ball;
        EXPECT_EQ(toplar->Size, 2) << k.ball;
    }
    // A ball of a glow group carries ToplarGlow where the others carry Toplar. The sizes 3 here, 1
    // for Moon and 2 above show that Size is set per group.
    auto* glow = find("Halo/BallGlow (1)")->getComponent<ToplarGlow>();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Size, 3);
    EXPECT_EQ(find("Moon/Ball (0)")->getComponent<Toplar>()->Size, 1);
}

TEST_F(LevelTool, AreasCarryBodyHingeAndTheirSwitches) {
    struct AreaCase {
        const char* name;
        bool turns, reverse, stop;
        float speed;
    };
    // Wheel turns at a negative speed and Brake does not turn, yet its speed of 30 is still
    // written, so DuzHizi is kept apart from DinamikDonsun.
    for (const AreaCase a :
         {AreaCase{"Wheel", true, true, false, -40}, AreaCase{"Brake", false, false, true, 30}}) {
        eng::GameObject* area = find(a.name);
        ASSERT_NE(area, nullptr) << a.name;
        EXPECT_NE(area->getComponent<eng::Rigidbody>(), nullptr) << a.name;
        EXPECT_NE(area->getComponent<eng::HingeJoint>(), nullptr) << a.name;
        auto* m = area->getComponent<AreasManager>();
        ASSERT_NE(m, nullptr) << a.name;
        EXPECT_EQ(m->DinamikDonsun, a.turns) << a.name;
        EXPECT_EQ(m->VuruldugundaTersDon, a.reverse) << a.name;
        EXPECT_EQ(m->VuruldugundaDur, a.stop) << a.name;
        EXPECT_FLOAT_EQ(m->DuzHizi, a.speed) << a.name;
    }
    // Plain rings and the satellite get no AreasManager, glow ring included.
    for (const char* ring : {"Closed", "Chain", "Halo", "Moon"})
        EXPECT_EQ(find(ring)->getComponent<AreasManager>(), nullptr) << ring;
}

TEST_F(LevelTool, ASatelliteStartsOnItsPlanetAndFollowsIt) {
    eng::GameObject* moon = find("Moon");
    auto* uydu = moon->getComponent<UyduScript>();
    ASSERT_NE(uydu, nullptr);
    eng::GameObject* planet = find("Wheel/Ball (2)");
    EXPECT_EQ(uydu->SonrakiGezegen.get(), planet);
    // The two local positions have different parents, Alanlar and Wheel. They can be compared
    // because an area stands on the centre, so Wheel adds no offset.
    EXPECT_NEAR(eng::distance(moon->localPosition(), planet->localPosition()), 0, 1e-3);
}

TEST_F(LevelTool, LevelSwitchesLookAndNameComeFromTheDescription) {
    // These numbers must match Level1.json among the fixture descriptions; a change there has to
    // be made here as well.
    auto* gm = find("GameManager")->getComponent<GameManager>();
    EXPECT_EQ(gm->VurusHakki, 3);
    EXPECT_EQ(gm->LevelRengi, 2);
    EXPECT_FALSE(gm->PlayerHareketli);
    EXPECT_TRUE(gm->PlayerVurveDur);
    EXPECT_EQ(gm->playerdonushizi, 30);
    EXPECT_TRUE(gm->PlayerVurdugundaDonsun);
    auto* limit = find("TimeLimit")->getComponent<GameOverAfterSec>();
    ASSERT_NE(limit, nullptr);
    EXPECT_FLOAT_EQ(limit->Seconds, 12);
    EXPECT_EQ(fixture().sceneName(), "Level1");
    EXPECT_EQ(fixture().sceneBuildIndex(), 1);
    // Scheme 2 of the fixture palette: the camera's ground and a glow ball half way to white.
    const json& set = (*scene_)["objects"][0]["set"];
    EXPECT_EQ(set["Main Camera"]["Camera.backgroundColor"], json::array({0.0, 0.0, 0.2, 1.0}));
    // Half way to white is (c + 1) / 2 for each channel: 0 gives 0.5, 0.502 gives 0.751 and 1
    // stays 1. Alpha is left at 1.
    EXPECT_EQ(groupJson("Halo")["children"][0]["set"][""]["SpriteRenderer.color"],
              json::array({0.5, 0.751, 1.0, 1.0}));
    EXPECT_EQ((*scene_)["objects"][1]["scale"], json::array({10.0, 10.0, 1.0}));
}

TEST_F(LevelTool, EveryLineFindsItsSecondBall) {
    // Lines are made while the engine runs, so the loaded scene needs some frames before they can
    // be counted.
    for (int i = 0; i < 60; ++i) fixture().frame(kFrame);
    EXPECT_EQ(lineObjects(fixture()), impliedLines(fixtureDescriptions() / "Level1.json"));
    // The fixed number guards impliedLines itself. By group it is 4 for Closed, 3 for Chain, 2 for
    // Halo, 6 for Wheel, 8 for Brake and 3 for Moon.
    EXPECT_EQ(lineObjects(fixture()), 26);
}

// --- bad descriptions --------------------------------------------------------------------------

TEST_F(LevelTool, BadDescriptionsGiveOneMessageNamingFileAndKey) {
    struct Case {
        const char* what;
        const char* description;
        // The path of the offending value inside the description, with list indexes counted from
        // 0.
        const char* key;
        const char* names = "";  // what else the message must name
    };
    // Some entries turn on geometry. Eight balls on a radius of 1 stand 2 * sin(22.5 degrees) =
    // 0.77 apart, too close for their size. For the moon of a moon, Moon's Ball (1) is 1.6 from
    // 'A/Ball (0)' and Tiny circles it at 0.9, so its nearest ball comes within 1.6 - 0.9 = 0.7 of
    // 'A/Ball (0)'. The satellite carried outwards has ball centres as far out as 4 + 1.5 = 5.5,
    // against an outer radius of 6.4.
    const std::vector<Case> cases = {
        {"unknown key",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv", "colour": 1}]})j",
         "rings[0].colour"},
        {"unknown ball letter",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvqv"}]})j",
         "rings[0].balls"},
        {"unknown ball letter of two bytes, quoted whole",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvçv"}]})j",
         "rings[0].balls", "unknown ball letter 'ç'"},
        {"a key given twice at the top", R"j({"shots": 3, "shots": 4, "rings": [{"name": "A",
                                     "radius": 3, "balls": "vvvv"}]})j",
         "shots", "given twice in one object"},
        {"a key given twice in a group",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"},
                                     {"name": "B", "radius": 5, "balls": "vvvv", "radius": 6}]})j",
         "rings[1].radius", "given twice in one object"},
        {"duplicate group name",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 2, "balls": "vvvv"}],
                                     "areas": [{"name": "A", "radius": 4, "balls": "vvvv"}]})j",
         "areas[0].name"},
        {"missing shots", R"j({"rings": [{"name": "A", "radius": 3, "balls": "vvvv"}]})j", "shots"},
        {"satellite following a missing ball",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}],
                                     "satellites": [{"name": "M", "follows": "A/Ball (4)", "radius": 1.2, "balls": "vvv"}]})j",
         "satellites[0].follows"},
        {"a name the level uses",
         R"j({"shots": 3, "rings": [{"name": "Player", "radius": 3, "balls": "vvvv"}]})j",
         "rings[0].name"},
        {"unknown launcher mode",
         R"j({"shots": 3, "launcher": {"mode": "fast"}, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}]})j",
         "launcher.mode"},
        {"overlapping balls",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 1, "balls": "vvvvvvvv"}]})j",
         "rings[0].balls"},
        {"ring outside the outer ring",
         R"j({"shots": 3, "outerRadius": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}]})j",
         "outerRadius"},
        {"shots of the wrong type",
         R"j({"shots": "many", "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}]})j", "shots"},
        {"more planned taps than shots",
         R"j({"shots": 1, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}],
                                     "plan": {"taps": [1, 2], "proof": "0123456789abcdef"}})j",
         "plan.taps"},
        {"planned taps out of order",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}],
                                     "plan": {"taps": [2, 1], "proof": "0123456789abcdef"}})j",
         "plan.taps[1]"},
        {"a planned tap in the start-up",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}],
                                     "plan": {"taps": [0.3], "proof": "0123456789abcdef"}})j",
         "plan.taps[0]"},
        {"a plan without its proof",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}],
                                     "plan": {"taps": [1]}})j",
         "plan.proof"},
        {"balls on the outer ring's line",
         R"j({"shots": 3, "outerRadius": 6, "rings": [{"name": "A", "radius": 2, "balls": "vvvv"},
                                     {"name": "Edge", "radius": 5.2, "balls": "vvvvvvvv"}]})j",
         "outerRadius", "'Edge' (rings[1])"},
        {"off-centre ring past the outer ring",
         R"j({"shots": 3, "outerRadius": 6.4, "rings": [{"name": "Side", "radius": 2,
                                     "balls": "vvvv", "center": [4, 1]}]})j",
         "outerRadius", "'Side' (rings[0])"},
        {"area off the centre",
         R"j({"shots": 3, "areas": [{"name": "Cog", "radius": 1.5, "balls": "vvvv", "center": [3, 0]}]})j",
         "areas[0].center"},
        {"satellite touching its planet",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "vvvv"}],
                                     "satellites": [{"name": "Moon", "follows": "A/Ball (0)", "radius": 0.8, "balls": "vvv"}]})j",
         "satellites[0].radius"},
        {"moon of a moon touching the ball its planet follows",
         R"j({"shots": 3, "rings": [{"name": "A", "radius": 3, "balls": "v-v-"}],
                                     "satellites": [{"name": "Moon", "follows": "A/Ball (0)", "radius": 1.6, "balls": "v-w-", "size": 1},
                                     {"name": "Tiny", "follows": "Moon/Ball (1)", "radius": 0.9, "balls": "vvwv", "size": 1}]})j",
         "satellites[1].balls", "'A/Ball (0)'"},
        {"satellite carried past the outer ring",
         R"j({"shots": 3, "outerRadius": 6.4, "areas": [{"name": "W", "radius": 4, "balls": "vvvvvvvv"}],
                                     "satellites": [{"name": "Moon", "follows": "W/Ball (3)", "radius": 1.5, "balls": "vvvv"}]})j",
         "outerRadius", "'Moon' (satellites[0])"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so an "out" folder can only come from this run.
        TempDir dir;
        copyFixture(dir, {"palette.json"});
        const std::string file = dir.write("in/Level1.json", c.description);
        const ToolRun run =
            runTool("--in " + dir.file("in") + " --out " + dir.file("out") + assetsArg());
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.errors.find(file), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("key '" + std::string(c.key) + "'"), std::string::npos)
            << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.names), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << c.what << ": " << run.errors;
        // A refusal must come before any output: not even the folder is made.
        EXPECT_FALSE(fs::exists(dir.file("out"))) << c.what << ": nothing written";
    }
}

// A second level that only renames, reorders or turns the first one is refused; one that changes
// a piece, a motion or a size is a level of its own.
TEST_F(LevelTool, ALayoutIsUsedByOneLevelOnly) {
    // The four groups differ in kind: a closed ring, an open arc with a gap, a turning area and a
    // satellite, so that the second levels below can vary one or another of them.
    const char* first =
        R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Inner", "radius": 2.5, "balls": "vvwv"},
                                                   {"name": "Arc", "radius": 4, "balls": "vvv-vv", "closed": false}],
                             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": 20}],
                             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1}]})j";
    struct Case {
        const char* what;
        const char* second;
        bool copy;
    };
    // Ring rewritten: "vvwv" from 0 degrees has its w at place 2, so at 180. "wvvv" from -180 has
    // it at place 0, the same point. Whole turn: one place of the six-ball wheel is 360 / 6 = 60
    // degrees. Inner has four places and does not fall onto itself at 60, so the match rests on
    // turning the groups together. Shots and scheme do not count either, as the first entry
    // changes both.
    const std::vector<Case> cases = {
        {"other names and key order",
         R"j({"outerRadius": 8, "areas": [{"speed": 20, "balls": "vxvvwv", "radius": 5.5, "name": "Gear"}], "shots": 5,
            "scheme": 3, "rings": [{"balls": "vvwv", "name": "Core", "radius": 2.5}, {"name": "Bow", "radius": 4, "balls": "vvv-vv", "closed": false}],
            "satellites": [{"name": "Luna", "follows": "Gear/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1}]})j",
         true},
        {"a closed ring written from another ball, a turn of 360 and the lists in another order",
         R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Arc", "radius": 4, "balls": "vvv-vv", "closed": false, "startAngle": 360},
                                    {"name": "Inner", "radius": 2.5, "balls": "wvvv", "startAngle": -180}],
             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": 20}],
             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1}]})j",
         true},
        {"the whole level turned by a place of the wheel",
         R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Inner", "radius": 2.5, "balls": "vvwv", "startAngle": 60},
                                    {"name": "Arc", "radius": 4, "balls": "vvv-vv", "closed": false, "startAngle": 60}],
             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": 20, "startAngle": 60}],
             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1, "startAngle": 60}]})j",
         true},
        {"one letter changed",
         R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Inner", "radius": 2.5, "balls": "vvwv"},
                                                   {"name": "Arc", "radius": 4, "balls": "vvv-vv", "closed": false}],
                             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": 20}],
                             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvx", "size": 1}]})j",
         false},
        {"the wheel turning the other way",
         R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Inner", "radius": 2.5, "balls": "vvwv"},
                                                   {"name": "Arc", "radius": 4, "balls": "vvv-vv", "closed": false}],
                             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": -20}],
                             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1}]})j",
         false},
        {"the arc closed",
         R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Inner", "radius": 2.5, "balls": "vvwv"},
                                                   {"name": "Arc", "radius": 4, "balls": "vvv-vv"}],
                             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": 20}],
                             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1}]})j",
         false},
        {"the inner ring a little larger",
         R"j({"shots": 3, "outerRadius": 8, "rings": [{"name": "Inner", "radius": 2.6, "balls": "vvwv"},
                                                   {"name": "Arc", "radius": 4, "balls": "vvv-vv", "closed": false}],
                             "areas": [{"name": "Wheel", "radius": 5.5, "balls": "vxvvwv", "speed": 20}],
                             "satellites": [{"name": "Moon", "follows": "Wheel/Ball (1)", "radius": 1.2, "balls": "vvv", "size": 1}]})j",
         false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copyFixture(dir, {"palette.json"});
        const std::string firstFile = dir.write("in/Level1.json", first);
        const std::string secondFile = dir.write("in/Level2.json", c.second);
        const ToolRun run =
            runTool("--in " + dir.file("in") + " --out " + dir.file("out") + assetsArg());
        // A level of its own has to get through the whole run; the checks that follow are about
        // the refusal message.
        if (!c.copy) {
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.errors;
            continue;
        }
        EXPECT_EQ(run.status, 2) << c.what;
        // rfind with position 0 looks at the start alone, so this asks that the message begins
        // with the tool's name and the second file. The blame goes to the later level, and the
        // earlier one is named as the source of the layout.
        EXPECT_EQ(run.errors.rfind("make_levels: " + secondFile + ": ", 0), 0u)
            << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("the layout is that of " + firstFile), std::string::npos)
            << c.what << ": " << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << c.what << ": " << run.errors;
    }
}

// --- stale scenes ------------------------------------------------------------------------------

TEST_F(LevelTool, CheckNamesScenesWhoseDescriptionChanged) {
    TempDir dir;
    copyFixture(dir, {"Level1.json", "palette.json"});
    // The same arguments serve for writing and for checking, so both look at one pair of folders.
    const std::string args = "--in " + dir.file("in") + " --out " + dir.file("out") + assetsArg();
    ASSERT_EQ(runTool(args).status, 0);
    EXPECT_EQ(runTool("--check " + args).status, 0);
    json d = readJson(dir.file("in/Level1.json"));
    d["shots"] = 4;
    std::ofstream(dir.file("in/Level1.json")) << d.dump(1);
    const ToolRun stale = runTool("--check " + args);
    EXPECT_EQ(stale.status, 1);
    EXPECT_NE(stale.errors.find(dir.file("out") + "/Level1.json"), std::string::npos)
        << stale.errors;
    EXPECT_EQ(runTool(args).status, 0);
    EXPECT_EQ(runTool("--check " + args).status, 0) << "regenerated";
}

namespace {
// The descriptions as the tool finds them.
std::vector<std::pair<int, fs::path>> committedDescriptions() {
    std::vector<std::pair<int, fs::path>> out;
    for (const levels::LevelEntry& entry :
         levels::descriptionFiles((fs::path(SOURCE_FOLDER) / "tools/levels").string()))
        out.push_back({entry.number, entry.description});
    return out;
}
}  // namespace

// A plan stays good while the level it was proven on and its taps stay as they were: layout and
// key order do not matter, an edit of the level or of a tap does, and the check names the
// description.
TEST_F(LevelTool, CheckNamesPlansProvenOnAnEarlierLevel) {
    TempDir dir;
    copyFixture(dir, {"Level1.json", "palette.json"});
    const std::string args = "--in " + dir.file("in") + " --out " + dir.file("out") + assetsArg();
    const std::string file = dir.file("in/Level1.json");
    json d = readJson(file);
    // The fingerprint is taken while the description has no plan yet, so adding the plan must not
    // change it, or the first check below would fail.
    const std::string print = levels::levelFingerprint(levels::Json::parse(d.dump()));
    // The proof is made from both the fingerprint and the taps, which is why an edit of either
    // makes the plan stale.
    d["plan"] = {{"taps", {1.0, 2.5}}, {"proof", levels::proofOf(print, {1.0, 2.5})}};
    std::ofstream(file) << d.dump(4);
    ASSERT_EQ(runTool(args).status, 0);
    EXPECT_EQ(runTool("--check " + args).status, 0) << "proven on this level";
    struct Edit {
        const char* what;
        std::function<void(json&)> change;
    };
    // One edit for each half of the proof. The tap moves from 2.5 to 2.5001, so even 0.0001 has to
    // be noticed.
    const Edit edits[] = {
        {"the level", [](json& j) { j["shots"] = j["shots"].get<int>() + 1; }},
        {"a tap", [](json& j) { j["plan"]["taps"][1] = 2.5001; }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        json changed = d;
        e.change(changed);
        std::ofstream(file) << changed.dump();
        // The scene is written anew first. Otherwise the edit of shots would make it stale too,
        // and the status 1 below would not show that the plan alone was reported.
        ASSERT_EQ(runTool(args).status, 0) << "writing scenes does not need a current plan";
        const ToolRun stale = runTool("--check " + args);
        EXPECT_EQ(stale.status, 1);
        EXPECT_NE(stale.errors.find("stale plan: " + file), std::string::npos) << stale.errors;
        EXPECT_EQ(stale.errors.find("stale: " + dir.file("out")), std::string::npos)
            << "the scene itself is current: " << stale.errors;
    }
}

TEST_F(LevelTool, EveryCommittedLevelHoldsAPlanProvenOnItAsItStands) {
    for (const auto& [number, description] : committedDescriptions()) {
        const levels::Description d = levels::readDescription(description.string(), {});
        // ASSERT ends the test at the first level without a plan, because planIsCurrent is asked
        // about that plan next.
        ASSERT_TRUE(d.plan.has_value())
            << description << " holds no plan; run level_bot --level " << number << " --write";
        EXPECT_TRUE(levels::planIsCurrent(d))
            << description << ": the level or its taps changed since its plan was proven";
    }
}

TEST_F(LevelTool, CommittedScenesMatchTheirDescriptions) {
    const fs::path root = fs::path(SOURCE_FOLDER);
    // After an edit in tools/levels that changes a scene, the one in assets/Scenes has to be
    // generated again, or this test fails.
    const ToolRun run = runTool("--check --in " + (root / "tools/levels").string() + " --out " +
                                (root / "assets/Scenes").string());
    EXPECT_EQ(run.status, 0) << run.errors;
}

// --- the committed levels ------------------------------------------------------------------------

TEST_F(LevelTool, EveryLevelLoadsAndEveryLineFindsItsSecondBall) {
    const auto levels = committedDescriptions();
    // Without a lower bound an empty folder would let the loop below pass without a single level.
    ASSERT_GE(levels.size(), 10u);
    for (const auto& [number, description] : levels) {
        const std::string name = "Level" + std::to_string(number);
        SCOPED_TRACE(name);
        auto engine = gameEngine();
        ASSERT_EQ(engine->buildList().indexOf(name), number);
        engine->loadScene(name);
        // loadScene only asks for the scene; it is brought in while frames run, so a LoadError is
        // caught around them. The failure is noted and the loop goes on, so one bad level does not
        // hide the others.
        try {
            for (int i = 0; i < 120; ++i) engine->frame(kFrame);
        } catch (const eng::LoadError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        EXPECT_EQ(engine->sceneName(), name);
        EXPECT_NE(engine->find("GameManager"), nullptr);
        EXPECT_NE(engine->find("Player"), nullptr);
        EXPECT_EQ(engine->findWithTag("SonHalka").size(), 1u);
        EXPECT_EQ(lineObjects(*engine), impliedLines(description));
        // GameOver is static and shared by the engines of this process, so it is read right after
        // this level's own frames.
        EXPECT_FALSE(GameManager::GameOver) << "nothing is lost without a tap";
    }
}

// --- the palette ---------------------------------------------------------------------------------

namespace {
double luminance(double r, double g, double b) {
    return levels::relativeLuminance({r, g, b, 1});
}
double luminance(const std::string& hex) {
    // Channel i starts at character 1 + 2 * i, after the "#". In "#202050" channel 2 is "50", so
    // 80 / 255, about 0.314.
    auto at = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0; };
    return luminance(at(0), at(1), at(2));
}
double contrast(double a, double b) {
    return levels::contrastRatio(a, b);
}
}  // namespace

// The praise the game colours by scheme, and the shot counter, stay readable on the background.
TEST_F(LevelTool, TextsStayReadableOnEverySchemesBackground) {
    const json palette = readJson(fs::path(SOURCE_FOLDER) / "tools/levels/palette.json");
    for (int scheme = 0; scheme <= 7; ++scheme) {
        json colours = palette["schemes"][std::to_string(scheme)];
        // A scheme may be given as the number of another scheme whose colours it shares. One such
        // step is followed.
        if (colours.is_string()) colours = palette["schemes"][colours.get<std::string>()];
        const double ground = luminance(colours["background"].get<std::string>());
        // 4.5 and, for the praise, 3.0 are the WCAG minimum ratios for normal and for large text.
        EXPECT_GE(contrast(ground, luminance(colours["counter"].get<std::string>())), 4.5)
            << "scheme " << scheme;
        // praiseColor may give nothing for a scheme, and then there is no praise colour to check.
        if (const auto praise = praiseColor(scheme)) {
            EXPECT_GE(contrast(ground, luminance(praise->r, praise->g, praise->b)), 3.0)
                << "scheme " << scheme;
        }
    }
}

// --- the walls' contrast -----------------------------------------------------------------------

// Every committed level's walls stand out from its backdrop by the palette's measure, and the
// measure itself is WCAG's: black on white 21:1, a grey on itself 1:1.
TEST_F(LevelTool, EveryLevelsWallsStandAtLeastThreeToOneAgainstItsBackdrop) {
    // WCAG's ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21.
    EXPECT_NEAR(levels::contrastRatio(levels::relativeLuminance({0, 0, 0, 1}),
                                      levels::relativeLuminance({1, 1, 1, 1})),
                21.0, 1e-9);
    // The channel is made linear first: ((0.5 + 0.055) / 1.055) ^ 2.4 is about 0.214. The channel
    // weights add up to 1, so a grey keeps that value.
    EXPECT_NEAR(levels::relativeLuminance({0.5, 0.5, 0.5, 1}), 0.2140, 1e-4);
    const levels::LevelContext context = levels::levelContext(
        (fs::path(SOURCE_FOLDER) / "tools/levels").string(), std::string(GAME_SOURCE_ASSETS));
    int walls = 0;
    for (const auto& [number, file] : committedDescriptions()) {
        const levels::Description d = levels::readDescription(file.string(), context.reserved);
        for (const levels::WallContrast& w : levels::wallContrasts(d, context.palette)) {
            ++walls;
            EXPECT_GE(w.ratio, 3.0) << "Level" << number << " " << w.group << " " << w.wall;
        }
    }
    EXPECT_GT(walls, 200) << "every level has walls to measure";
}

// A wall that would not stand out stops the tool, with one message naming the level, the group,
// the wall and its ratio; whether the description or the palette made it so.
TEST_F(LevelTool, AWallThatWouldNotStandOutStopsTheTool) {
    struct Case {
        const char* what;
        const char* description;
        const char* paletteEdit;  // a JSON merge patch of the fixture palette; empty: none
        const char* key;
        const char* wall;
    };
    // The first entry is the description's doing; the other two edit the palette. The expected
    // texts stop after "1.", so a ratio from 1 up to but not including 2 fits.
    const Case cases[] = {
        {"glow lines on a light scheme",
         R"j({"shots": 3, "scheme": 0, "rings": [{"name": "Pale", "radius": 3, "balls": "vvvvvv", "glow": true}]})j",
         "", "rings[0]", "the glow lines of group 'Pale' stand 1."},
        {"wall balls near the backdrop's grey",
         R"j({"shots": 3, "scheme": 2, "rings": [{"name": "Dim", "radius": 3, "balls": "v-w-"}]})j",
         R"j({"schemes": {"2": {"wall": "#202050"}}})j", "rings[0]",
         "the wall balls of group 'Dim' stand 1."},
        {"lines whose material is near the backdrop",
         R"j({"shots": 3, "scheme": 0, "rings": [{"name": "Faint", "radius": 3, "balls": "vvvv"}]})j",
         R"j({"lines": {"0": "Material/DuvarRenk6"}})j", "rings[0]",
         "the lines of group 'Faint' stand 1."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copyFixture(dir, {"palette.json"});
        if (*c.paletteEdit) {
            json palette = readJson(dir.file("in/palette.json"));
            palette.merge_patch(json::parse(c.paletteEdit));
            std::ofstream(dir.file("in/palette.json")) << palette.dump(1);
        }
        const std::string file = dir.write("in/Level1.json", c.description);
        // Run with --check on a folder with no scenes: the contrast is refused with 2 before
        // staleness could give 1.
        const ToolRun run =
            runTool("--check --in " + dir.file("in") + " --out " + dir.file("out") + assetsArg());
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_NE(run.errors.find(file + ": key '" + c.key + "'"), std::string::npos)
            << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.wall), std::string::npos) << c.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("at least 3.00:1"), std::string::npos) << c.what;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1)
            << c.what << ": " << run.errors;
    }
    // The same walls with what they need: a dark scheme for the glow, a light wall, no lines.
    TempDir dir;
    // A new folder brings back the unedited palette. Dim moves to radius 5 because Pale already
    // takes 3, and it still has no neighbouring balls to join.
    copyFixture(dir, {"palette.json"});
    dir.write(
        "in/Level1.json",
        R"j({"shots": 3, "scheme": 2, "rings": [{"name": "Pale", "radius": 3, "balls": "vvvvvv", "glow": true},
                                                     {"name": "Dim", "radius": 5, "balls": "v-w-"}]})j");
    const ToolRun fine =
        runTool("--in " + dir.file("in") + " --out " + dir.file("out") + assetsArg());
    EXPECT_EQ(fine.status, 0) << fine.errors;
}

// The palette's "lines" say which material the game draws each scheme's lines with: they must be
// the game's own choice, or the contrast would be measured on lines nobody sees.
TEST_F(LevelTool, ThePalettesLineMaterialsAreTheOnesTheGameDrawsWith) {
    const json palette = readJson(fs::path(SOURCE_FOLDER) / "tools/levels/palette.json");
    std::map<std::string, bool> seen;  // scheme number or "glow" -> met in a level
    for (const auto& [number, description] : committedDescriptions()) {
        const levels::Description d = levels::readDescription(description.string(), {});
        const std::string scheme = std::to_string(d.scheme);
        bool wanted = false;
        // A look-up in seen adds the key as false. A level is worth loading only if one of its
        // groups has a key not met yet, which keeps the number of engines small.
        for (const levels::Group& g : d.groups) wanted |= !seen[g.glow ? "glow" : scheme];
        if (!wanted) continue;
        auto engine = gameEngine();
        engine->loadScene("Level" + std::to_string(number));
        engine->frame(kFrame);
        for (LinePiece* piece : engine->componentsOfType<LinePiece>()) {
            // A piece may have no line, as at the end of a chain, and then says nothing about the
            // material.
            if (!piece->line) continue;
            const bool glow = dynamic_cast<LineGlow*>(piece) != nullptr;
            const std::string key = glow ? "glow" : scheme;
            if (seen[key]) continue;
            seen[key] = true;
            const auto& material = piece->line->material();
            const std::string expected =
                palette["lines"].contains(key) ? palette["lines"][key].get<std::string>() : "";
            // A line without a material agrees with a palette that has no entry for its key.
            EXPECT_EQ(material ? material->path : std::string(), expected)
                << "Level" << number << ", lines of " << key;
        }
    }
    for (const char* key : {"0", "2", "3", "4", "5", "6", "7", "glow"})
        EXPECT_TRUE(seen[key]) << "no level draws lines of " << key;
}

// A turn of the whole level (every group turned by one angle about the centre) is the same layout:
// every shipped level whose rings and areas sit on the centre, turned by angles that put no ball
// where one was.
TEST(LevelLayout, EveryShippedLevelTurnedWholeHasTheSameLayout) {
    int turned = 0;
    for (const levels::LevelEntry& level :
         levels::descriptionFiles((fs::path(SOURCE_FOLDER) / "tools" / "levels").string())) {
        const std::string file = level.description.string();
        const levels::Json original = levels::readJsonFile(file);
        // A group with a centre of its own would also have to have that centre turned, and the
        // loop below changes start angles alone, so such levels are left out. Satellites move with
        // the planet they follow.
        bool centred = true;
        for (const char* list : {"rings", "areas"})
            for (const auto& g : original.value(list, levels::Json::array()))
                centred = centred && !g.contains("center");
        if (!centred) continue;
        const std::string layout = levels::normalizedLayout(levels::readDescription(file, {}));
        for (double angle : {37.0, -101.5, 200.25}) {
            // Each angle is applied to the original, so the turns do not add up. For a start angle
            // of 350, a turn of 37 gives fmod(387, 360) = 27; a negative sum keeps its sign.
            levels::Json copy = original;
            for (const char* list : {"rings", "areas", "satellites"})
                if (copy.contains(list))
                    for (auto& g : copy[list])
                        g["startAngle"] = std::fmod(g.value("startAngle", 0.0) + angle, 360.0);
            EXPECT_EQ(levels::normalizedLayout(levels::readDescription(file, copy, {})), layout)
                << file << " turned by " << angle;
        }
        ++turned;
    }
    // Guards against the loop passing because too few levels were turned at all.
    EXPECT_GT(turned, 100);
}
