// The interface: canvas scale, layout of anchored boxes, hit-testing, buttons and pointer hooks,
// traced texts, and scripted taps from the command line through a headless session.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/options.h"
#include "app/runner.h"
#include "engine/base/load_error.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scripted_taps.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_stack.h"
#include "test_support.h"

using namespace testing_support;
using eng::GameObject;
using eng::Rect;
using eng::Vec2;

namespace {

// Loads a fixture without running a frame: applyPendingLoad does the work that loadSceneFile
// leaves waiting, so tests can look up objects at once. The default screen of 1080 x 1920 is the
// reference size of the layout fixture, where one canvas unit is one pixel.
std::unique_ptr<eng::Engine> loadFixture(const std::string& file, int width = 1080,
                                         int height = 1920) {
    auto e = makeEngine();
    e->setScreenSize(width, height);
    e->loadSceneFile(fixtureFolder() + "/" + file);
    e->applyPendingLoad();
    return e;
}

// Searches hidden objects as well, which the stack test needs to find "Hidden" before showing it.
// With duplicate names the first one visited wins. A missing name throws, so callers can use the
// reference without a null check.
GameObject& objectNamed(eng::Engine& e, const std::string& name) {
    GameObject* found = nullptr;
    e.forEachObject([&](GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    if (!found) throw std::runtime_error("the fixture has no object '" + name + "'");
    return *found;
}

// Counts exact matches such as "Mark:click". The log is shared by all engines in the process, so a
// test that compares absolute counts must clear it first.
int countOf(const std::string& entry) {
    const auto& log = Recorder::log();
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Compares the four numbers one by one, so a failure tells which side is off. The tolerance of
// 0.01 absorbs float rounding in scaled boxes.
void expectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// The command line as the program gets it.
int parseArgs(std::vector<std::string> args, Options& out) {
    // The parser expects the program's name in slot 0. It has to be inserted before the pointers
    // are collected, because inserting moves the strings and would leave earlier pointers
    // dangling. The by-value parameter keeps the writable characters alive until parseOptions
    // returns.
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), out);
}

}  // namespace

// --- canvas scale and layout ------------------------------------------------------------------

TEST(UiCanvas, ScaleFollowsTheScreenBetweenWidthAndHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Vec2 reference{1080, 1920};
    for (const Case c :
         {Case{{1080, 1920}, 0.5f, 1.0f}, Case{{540, 960}, 0.5f, 0.5f},
          Case{{1080, 1080}, 0.5f, 0.75f},  // sqrt(1 * 0.5625)
          Case{{1080, 1080}, 0.0f, 1.0f}, Case{{1080, 1080}, 1.0f, 0.5625f},
          Case{{2160, 1920}, 0.5f, 1.41421356f}, Case{{720, 1920}, 0.25f, 0.7377879f}}) {
        // The scale is the width ratio to the power (1 - match) times the height ratio to the
        // power match. For 720x1920 at match 0.25 that is (720/1080)^0.75 * 1^0.25 = 0.73779.
        // Match 0 therefore follows the width alone and match 1 the height alone.
        EXPECT_NEAR(eng::Canvas::scaleFactorFor(c.screen, reference, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(UiCanvas, ExpandKeepsTheWholeReferenceBoxOnEveryScreenShape) {
    struct Case {
        Vec2 screen;
        eng::ScreenMatch mode;
        float scale;
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. For 1920x1080 the ratios
    // are 1920/360 = 5.3333 and 1080/640 = 1.6875, which gives the two expected values for that
    // screen.
    const Vec2 reference{360, 640};
    // A tall phone follows its width, a tablet or a landscape window its height; shrinking is the
    // other way round.
    for (const Case c : {Case{{1080, 1920}, eng::ScreenMatch::Expand, 3.0f},
                         Case{{1080, 2340}, eng::ScreenMatch::Expand, 3.0f},
                         Case{{1200, 1920}, eng::ScreenMatch::Expand, 3.0f},
                         Case{{1920, 1080}, eng::ScreenMatch::Expand, 1.6875f},
                         Case{{1920, 1080}, eng::ScreenMatch::Shrink, 5.3333333f},
                         Case{{1080, 2340}, eng::ScreenMatch::Shrink, 3.65625f}}) {
        // The match of 0.5 must have no effect in these modes: blending 3 and 3.65625 for
        // 1080x2340 would give about 3.31, not the 3 or 3.65625 expected here.
        const float scale = eng::Canvas::scaleFactorFor(c.screen, reference, 0.5f, c.mode);
        EXPECT_NEAR(scale, c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        // Screen size divided by scale is the canvas size, which under Expand may exceed the
        // reference but never fall short of it: 1920x1080 gives about 1137.8 x 640. Shrink makes
        // no such promise, as the same screen gives 360 x 202.5, so it is left out.
        if (c.mode == eng::ScreenMatch::Expand) {
            EXPECT_GE(c.screen.x / scale, reference.x - 1e-3f);
            EXPECT_GE(c.screen.y / scale, reference.y - 1e-3f);
        }
    }
}

TEST(UiCanvas, CanvasCoversTheScreenInCanvasUnits) {
    // At this screen size the scale is 0.75, the geometric mean of 1 and 0.5625, so the canvas
    // measures 1080 / 0.75 = 1440 units each way.
    auto e = loadFixture("ui_layout.json", 1080, 1080);
    GameObject& canvas = objectNamed(*e, "Canvas");
    expectRectNear(eng::canvasRect(canvas), {0, 0, 1440, 1440}, "canvas units");
    expectRectNear(eng::screenRect(canvas), {0, 0, 1080, 1080}, "pixels");
    const eng::Canvas& c = *canvas.getComponent<eng::Canvas>();
    // Canvas y grows upwards from the bottom, screen y downwards from the top, so the canvas's top
    // edge at 1440 has to land on pixel row 0.
    const Vec2 topLeft = c.toScreen({0, 1440});
    EXPECT_NEAR(topLeft.x, 0, 1e-3f);
    EXPECT_NEAR(topLeft.y, 0, 1e-3f);
    // The way back undoes both the flip and the scale: x is 270 / 0.75 = 360 and y is (1080 - 810)
    // / 0.75 = 360. Without the flip y would come out as 1080.
    const Vec2 back = c.fromScreen({270, 810});
    EXPECT_NEAR(back.x, 360, 1e-3f);
    EXPECT_NEAR(back.y, 360, 1e-3f);
}

TEST(UiLayout, AnchoredAndPivotedBoxesOnTwoScreens) {
    struct Case {
        int width, height;
        const char* object;
        Rect pixels;  // top left corner and size
    };
    // Offsets and sizes are canvas units, so they shrink with the scale while anchors follow the
    // canvas's edges. "Stretch" is 40 units narrower than the canvas: 1080 - 40 = 1040 pixels on
    // the reference screen, and (1440 - 40) * 0.75 = 1050 on the square one.
    const Case cases[] = {
        // The reference screen: one unit a pixel.
        {1080, 1920, "Centered", {440, 910, 200, 100}},
        {1080, 1920, "TopLeft", {20, 30, 300, 80}},
        {1080, 1920, "Child", {330, 50, 50, 50}},
        {1080, 1920, "Stretch", {20, 970, 1040, 940}},
        {1080, 1920, "StretchPivot", {0, 1820, 980, 100}},  // the pivot weighs the anchors
        {1080, 1920, "Scaled", {540, 860, 100, 100}},
        {1080, 1920, "ScaledChild", {590, 860, 50, 50}},
        {1080, 1920, "Default", {490, 910, 100, 100}},
        // A square screen: scale 0.75, the canvas 1440 units each way.
        {1080, 1080, "Centered", {465, 502.5f, 150, 75}},
        {1080, 1080, "TopLeft", {15, 22.5f, 225, 60}},
        {1080, 1080, "Child", {247.5f, 37.5f, 37.5f, 37.5f}},
        {1080, 1080, "Stretch", {15, 547.5f, 1050, 525}},
        {1080, 1080, "StretchPivot", {0, 1005, 1005, 75}},
        {1080, 1080, "Scaled", {540, 465, 75, 75}},
        {1080, 1080, "ScaledChild", {577.5f, 465, 37.5f, 37.5f}},
        {1080, 1080, "Default", {502.5f, 502.5f, 75, 75}},
    };
    for (const Case& c : cases) {
        auto e = loadFixture("ui_layout.json", c.width, c.height);
        expectRectNear(eng::screenRect(objectNamed(*e, c.object)), c.pixels,
                       std::string(c.object) + " on " + std::to_string(c.width) + "x" +
                           std::to_string(c.height));
    }
}

TEST(UiLayout, ObjectsOffTheCanvasHaveNoBox) {
    auto e = loadFixture("ui_layout.json");
    GameObject& world = objectNamed(*e, "World");
    EXPECT_EQ(eng::canvasOf(world), nullptr);
    // An object without a canvas yields an empty rectangle and does not throw, so callers that
    // need to tell the two apart have to ask canvasOf.
    EXPECT_EQ(eng::screenRect(world), Rect{});
}

TEST(UiLayout, ScalingAnObjectScalesItsBoxAndChildrenAboutThePivot) {
    auto e = loadFixture("ui_layout.json");
    GameObject& topLeft = objectNamed(*e, "TopLeft");  // pivot at its top left corner
    // No frame runs between this change and the checks, so the boxes must be worked out from the
    // current transforms when asked for. The pivot corner stays at 20, 30 while the sides become
    // 300 * 0.85 = 255 and 80 * 0.85 = 68.
    topLeft.setLocalScale({0.85f, 0.85f, 1});
    expectRectNear(eng::screenRect(topLeft), {20, 30, 255, 68}, "scaled box");
    // The child's box, 310 units right of the pivot and 20 to 70 below it, comes along:
    // x 20 + 310 * 0.85, top 30 + 20 * 0.85, sides 50 * 0.85.
    expectRectNear(eng::screenRect(objectNamed(*e, "Child")), {283.5f, 47, 42.5f, 42.5f},
                   "its child");
}

TEST(UiLayout, SettingTheSizeKeepsAnchorsAndPivot) {
    struct Case {
        const char* object;
        Rect pixels;
        float squareWidth;  // its width in pixels once the screen is 1080 x 1080
    };
    // 260 x 47 whatever the anchors, about the pivot. On the square screen (the canvas 1440 units
    // wide, 0.75 pixels each) a box between anchors still spans 1080 units less than the anchors.
    for (const Case c :
         {Case{"Centered", {410, 936.5f, 260, 47}, 195},
          Case{"Stretch", {410, 1416.5f, 260, 47}, 465}, Case{"TopLeft", {20, 30, 260, 47}, 195}}) {
        auto e = loadFixture("ui_layout.json");
        GameObject& o = objectNamed(*e, c.object);
        // The new size grows about the pivot. "Centered" keeps its middle at 540, 960 and so
        // starts at 540 - 130 = 410 and 960 - 23.5 = 936.5, while "TopLeft" keeps its corner.
        eng::setRectSize(o, {260, 47});
        expectRectNear(eng::screenRect(o), c.pixels, c.object);
        // Changing the screen afterwards shows what was stored. "Stretch" holds its width as a
        // difference from its anchors, 260 - 1080 = -820, so it becomes (1440 - 820) * 0.75 = 465
        // pixels. The other two hold a plain 260, which becomes 195.
        e->setScreenSize(1080, 1080);
        EXPECT_NEAR(eng::screenRect(o).width, c.squareWidth, 0.01f) << c.object;
    }
}

// The stack's children: 100 units, then 200 drawn at half size, a hidden one, then 80 with its
// pivot in its middle; 10 units of padding above, 30 below, 20 between.
TEST(UiStack, ChildrenLieOneUnderAnotherAtTheHeightTheyAreDrawn) {
    auto e = loadFixture("ui_stack.json");
    // In canvas units y points up, so the top edge is the rectangle's maximum and its y is the
    // bottom edge. A gap is thus the upper object's bottom minus the lower one's top.
    auto top = [&](const char* name) { return eng::canvasRect(objectNamed(*e, name)).max().y; };
    auto bottom = [&](const char* name) { return eng::canvasRect(objectNamed(*e, name)).y; };
    const float listTop = top("List");
    EXPECT_NEAR(listTop - top("First"), 10, 1e-3f);
    EXPECT_NEAR(bottom("First") - top("Half"), 20, 1e-3f);
    // The stack reserves the height as drawn, 200 * 0.5 = 100, not the height set in the object's
    // own rect.
    EXPECT_NEAR(eng::canvasRect(objectNamed(*e, "Half")).height, 100, 1e-3f);
    EXPECT_NEAR(bottom("Half") - top("Centred"), 20, 1e-3f) << "the hidden one takes no room";
    EXPECT_NEAR(bottom("Centred") - bottom("List"), 30, 1e-3f);
    // The terms run from top to bottom: padding, First, gap, Half, gap, Centred, padding. The
    // hidden child adds neither its height nor a second gap, which gives 360.
    EXPECT_NEAR(eng::canvasRect(objectNamed(*e, "List")).height, 10 + 100 + 20 + 100 + 20 + 80 + 30,
                1e-3f)
        << "as tall as what it holds";
    // The stack decides vertical places only, so the child's own horizontal offset of 40 units
    // survives.
    EXPECT_NEAR(eng::canvasRect(objectNamed(*e, "First")).x,
                eng::canvasRect(objectNamed(*e, "List")).x + 40, 1e-3f)
        << "across, each keeps its own place";

    // Scaled, shown or hidden later, the stack follows at once: the list closes up where a
    // smaller child used to end.
    objectNamed(*e, "First").setLocalScale({0.5f, 0.5f, 1});
    // The hidden child joins at its place among its siblings, between Half and Centred, and brings
    // its 60 units and one more gap. With First now drawn 50 tall, the list comes to 390.
    objectNamed(*e, "Hidden").setActive(true);
    EXPECT_NEAR(bottom("First") - top("Half"), 20, 1e-3f);
    EXPECT_NEAR(bottom("Half") - top("Hidden"), 20, 1e-3f);
    EXPECT_NEAR(bottom("Hidden") - top("Centred"), 20, 1e-3f);
    EXPECT_NEAR(eng::canvasRect(objectNamed(*e, "List")).height,
                10 + 50 + 20 + 100 + 20 + 60 + 20 + 80 + 30, 1e-3f);

    // A stack switched off leaves its children where their rects put them, and the list as tall
    // as its own (none): the first one's top 300 units above its anchor, the other about it.
    objectNamed(*e, "List").getComponent<eng::VerticalStack>()->setEnabled(false);
    // The height taken from the children is not written into the list's own rect, so it falls back
    // to zero as soon as the stack is off.
    EXPECT_NEAR(eng::canvasRect(objectNamed(*e, "List")).height, 0, 1e-3f);
    EXPECT_NEAR(top("First") - top("List"), 300, 1e-3f);
    // Centred is 80 units tall about a middle pivot, so half of it, 40 units, lies above its
    // anchor.
    EXPECT_NEAR(top("Centred") - top("List"), 40, 1e-3f);
}

TEST(UiStack, AListOfStackedPartsScrollsItsWholeLength) {
    auto e = loadFixture("ui_stack.json");
    auto* view = objectNamed(*e, "Scroller").getComponent<eng::ScrollView>();
    // The content: padding 0, then three parts of 300 units, 0 between; the viewport is 500 tall.
    EXPECT_NEAR(view->maxScrollOffset(), 900 - 500, 1e-3f);
    // The part's drawn height drops from 300 to 150, so the content is 750 tall and the scroll
    // range shrinks from 400 to 250. The view has to follow at once, as no frame is run here.
    objectNamed(*e, "Part (1)").setLocalScale({1, 0.5f, 1});
    EXPECT_NEAR(view->maxScrollOffset(), 750 - 500, 1e-3f) << "no gap where the part used to end";
}

TEST(UiLayout, FindsOnlyActiveInterfaceObjects) {
    auto e = loadFixture("ui_play_area.json");
    // Comparing addresses proves that the very same object is returned, not merely one of the same
    // name. The two failing lookups below give null and do not throw.
    EXPECT_EQ(eng::findInterfaceObject(*e, "FireButton"), &objectNamed(*e, "FireButton"));
    EXPECT_EQ(eng::findInterfaceObject(*e, "Ghost"), nullptr) << "hidden";
    EXPECT_EQ(eng::findInterfaceObject(*e, "Marker"), nullptr) << "not on a canvas";
}

// --- hit-testing ------------------------------------------------------------------------------

TEST(UiHitTest, TopmostFirst) {
    // The two answers are kept apart because they can differ: the hit is the topmost object that
    // catches pointers, the target is the nearest object from there upwards through its parents
    // that handles them.
    struct Case {
        Vec2 pixels;
        const char* hit;     // "" when nothing is hit
        const char* target;  // the object the event goes to; "" when none
        const char* why;
    };
    // The fixture's boxes are in canvas units from the bottom left; the screen is the reference
    // one, so a point's pixel y is 1920 minus its canvas y.
    const Case cases[] = {
        {{150, 220}, "SiblingA", "SiblingA", "only the earlier sibling there"},
        {{350, 220}, "SiblingB", "SiblingB", "the later sibling is over the earlier"},
        {{150, 520}, "Kid", "Kid", "a child over its parent"},
        {{350, 520}, "Decor", "Parent", "a plain image inside passes the event up to its parent"},
        {{550, 520}, "Parent", "Parent", "a hook without an image still catches pointers"},
        {{300, 820}, "Label", "Btn", "a tap on a label inside a button reaches the button"},
        {{450, 820}, "Btn", "Btn", "a label that is no raycast target lets the tap through"},
        {{200, 1120}, "Blocker", "", "an image over a button blocks it"},
        {{400, 1120}, "Covered", "Covered", "a hidden cover takes no part"},
        {{475, 1120}, "Covered", "Covered", "an image that is no raycast target takes no part"},
        {{200, 1420}, "Popup", "", "a later canvas is over an earlier one"},
        {{400, 1420}, "UnderPopup", "UnderPopup", "outside the later canvas's image"},
        {{900, 1800}, "", "", "nothing there (a switched-off canvas takes no part)"},
    };
    auto e = loadFixture("ui_hit_order.json");
    auto* ui = e->system<eng::InterfaceSystem>();
    ASSERT_NE(ui, nullptr);
    for (const Case& c : cases) {
        // Once something is hit, nothing beneath it is tried. "Blocker" has no handler on itself
        // or above, so the target is null even though a button lies under it.
        GameObject* hit = ui->hitTest(c.pixels);
        GameObject* target = ui->targetAt(c.pixels);
        // A null result is turned into an empty name, so "nothing hit" can sit in the same table
        // as the object names.
        EXPECT_EQ(hit ? hit->name() : "", c.hit) << c.why;
        EXPECT_EQ(target ? target->name() : "", c.target) << c.why;
    }
}

TEST(UiHitTest, HidingAnObjectTakesItsChildrenOut) {
    auto e = loadFixture("ui_hit_order.json");
    auto* ui = e->system<eng::InterfaceSystem>();
    // Only the parent is switched off, yet "Kid", which was hit at this point before, must vanish
    // too. Being active depends on the whole chain of parents.
    objectNamed(*e, "Parent").setActive(false);
    EXPECT_EQ(ui->hitTest({150, 520}), nullptr);
    // Hiding "Front" takes "Popup" out of the way, so the object of the earlier canvas beneath it
    // becomes reachable.
    objectNamed(*e, "Front").setActive(false);
    EXPECT_EQ(ui->hitTest({200, 1420}), &objectNamed(*e, "UnderPopup"));
}

// --- buttons and pointer hooks ----------------------------------------------------------------

TEST(UiButton, ClicksOnDownAndUpOverIt) {
    // Lock, Hide and Show change the button between pointer events, to test what becomes of a
    // press already begun. They ignore the action's position, which is left empty for them.
    enum class Step { Down, Move, Up, Lock, Hide, Show };
    struct Action {
        Step step;
        Vec2 at;
    };
    struct Case {
        const char* name;
        bool interactable;
        std::vector<Action> actions;
        int clicks;
        int refusals = 0;  // taps refused because the button is not interactable
    };
    // The label point lies over the button's child. A press and its release may hit different
    // objects, as long as both lead to the same button.
    const Vec2 inside{540, 900}, outside{100, 100}, onLabel{560, 980};
    // A click needs the press and the release on the button, and the button usable all the while.
    // Leaving and coming back keeps the press, but hiding the button ends it even if it is shown
    // again before the release. Locking it in mid-press gives neither a click nor a refusal.
    const std::vector<Case> cases = {
        {"down and up inside", true, {{Step::Down, inside}, {Step::Up, inside}}, 1},
        {"released outside", true, {{Step::Down, inside}, {Step::Up, outside}}, 0},
        {"slid out and back",
         true,
         {{Step::Down, inside}, {Step::Move, outside}, {Step::Move, inside}, {Step::Up, inside}},
         1},
        {"went down outside", true, {{Step::Down, outside}, {Step::Up, inside}}, 0},
        {"released on its label", true, {{Step::Down, inside}, {Step::Up, onLabel}}, 1},
        {"not interactable", false, {{Step::Down, inside}, {Step::Up, inside}}, 0, 1},
        {"not interactable, released outside",
         false,
         {{Step::Down, inside}, {Step::Up, outside}},
         0,
         0},
        {"made not interactable while held",
         true,
         {{Step::Down, inside}, {Step::Lock, {}}, {Step::Up, inside}},
         0},
        {"hidden while held",
         true,
         {{Step::Down, inside}, {Step::Hide, {}}, {Step::Show, {}}, {Step::Up, inside}},
         0},
        {"two taps",
         true,
         {{Step::Down, inside}, {Step::Up, inside}, {Step::Down, onLabel}, {Step::Up, inside}},
         2},
    };
    for (const Case& c : cases) {
        // Each case loads its own engine, but the log outlives it, so clicks of earlier cases
        // would be counted again without this.
        Recorder::log().clear();
        auto e = loadFixture("ui_button.json");
        GameObject& object = objectNamed(*e, "Button");
        auto* button = object.getComponent<eng::Button>();
        button->interactable = c.interactable;
        int listened = 0, refused = 0;
        button->addOnClick([&listened] { ++listened; });
        button->addOnRefused([&refused] { ++refused; });
        for (const Action& a : c.actions) {
            switch (a.step) {
                case Step::Down:
                    eng::pointerInput(*e).down(a.at);
                    break;
                case Step::Move:
                    eng::pointerInput(*e).move(a.at);
                    break;
                case Step::Up:
                    eng::pointerInput(*e).up(a.at);
                    break;
                case Step::Lock:
                    button->interactable = false;
                    break;
                case Step::Hide:
                    object.setActive(false);
                    break;
                case Step::Show:
                    object.setActive(true);
                    break;
            }
            // One frame per action makes the interface handle each step by itself. Without it,
            // Hide and Show would cancel out before a frame could notice that the button was gone.
            e->frame(kFrame);
        }
        // Bindings from the scene file and listeners added by code must run equally often, so a
        // click lost on one route shows up here.
        EXPECT_EQ(countOf("Mark:click"), c.clicks) << c.name << ": the scene file's binding";
        EXPECT_EQ(listened, c.clicks) << c.name << ": the listener added by code";
        // A refusal counts a completed tap on a locked button, so a release outside reports
        // nothing.
        EXPECT_EQ(refused, c.refusals) << c.name;
    }
}

TEST(UiButton, LooksPressedWhileHeldOverIt) {
    auto e = loadFixture("ui_button.json");
    auto* button = objectNamed(*e, "Button").getComponent<eng::Button>();
    auto& input = eng::pointerInput(*e);
    // Each event is paired with the pressed look expected after it. The look follows the held
    // pointer: gone at y 300, back at y 900, and gone for good once the finger lifts, although it
    // is still over the button.
    const std::pair<eng::PointerEvent, bool> steps[] = {
        {{eng::PointerPhase::Down, {540, 960}}, true},
        {{eng::PointerPhase::Move, {540, 300}}, false},
        {{eng::PointerPhase::Move, {540, 900}}, true},
        {{eng::PointerPhase::Up, {540, 900}}, false},
    };
    for (const auto& [event, pressed] : steps) {
        input.push(event);
        // Pushed events are only queued, and the button's state changes when the frame handles
        // them.
        e->frame(kFrame);
        EXPECT_EQ(button->isPressed(), pressed) << "after the event at y " << event.position.y;
    }
}

TEST(UiPointerEvents, BindingsRunOnDownOnly) {
    Recorder::log().clear();
    auto e = loadFixture("ui_button.json");
    const Vec2 hooked{540, 360};
    eng::pointerInput(*e).down(hooked);
    e->frame(kFrame);
    EXPECT_EQ(countOf("Mark:down"), 1);
    eng::pointerInput(*e).up(hooked);
    e->frame(kFrame);
    EXPECT_EQ(countOf("Mark:down"), 1) << "the up is no second down";
}

TEST(UiPointerEvents, AHookAddedAtRunTimeMakesABareObjectHittable) {
    auto e = loadFixture("ui_button.json");
    auto* ui = e->system<eng::InterfaceSystem>();
    GameObject& bare = objectNamed(*e, "Bare");
    const Vec2 onBare{540, 1560};
    // The object has a box but nothing that catches pointers. This check beforehand shows that the
    // hook added below is what makes it hittable.
    EXPECT_EQ(ui->hitTest(onBare), nullptr) << "a box alone catches nothing";

    std::vector<eng::PointerEventData> downs;
    eng::PointerEvents::of(bare).addPointerDown(
        [&downs](const eng::PointerEventData& d) { downs.push_back(d); });
    // The first call to of() added the component, as there was none. A second call must find that
    // one, otherwise listeners would be spread over several components.
    EXPECT_EQ(&eng::PointerEvents::of(bare), bare.getComponent<eng::PointerEvents>())
        << "one per object";
    // An id other than 0 shows that the finger's number reaches the listener unchanged.
    eng::pointerInput(*e).down(onBare, 3);
    e->frame(kFrame);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].screenPosition, onBare);
    EXPECT_EQ(downs[0].pointerId, 3);
    ASSERT_EQ(ui->pointerDownsThisFrame().size(), 1u);
    eng::pointerInput(*e).up(onBare, 3);
    e->frame(kFrame);
    EXPECT_EQ(downs.size(), 1u) << "not called on the up";
    // The list covers a single frame, so a frame with only a release leaves it empty. Whoever
    // wants the downs has to read them in the frame in which they happen.
    EXPECT_TRUE(ui->pointerDownsThisFrame().empty());
}

// --- texts ------------------------------------------------------------------------------------

TEST(UiText, TracesEveryChangeAndOnlyChanges) {
    // The engine is built here, not through loadFixture, because the trace must be listening
    // before the scene loads. Attached later, it could not show that loading records no change.
    auto e = makeEngine();
    TraceLog trace(*e);
    e->loadSceneFile(fixtureFolder() + "/ui_button.json");
    // The frame carries out the pending load, so no separate applyPendingLoad is needed.
    e->frame(kFrame);
    auto* text = objectNamed(*e, "Label").getComponent<eng::Text>();
    EXPECT_EQ(text->text(), "Play");
    EXPECT_EQ(text->fontSize(), 48);
    EXPECT_EQ(text->alignment(), eng::TextAlignment::Left);
    EXPECT_EQ(text->font(), "Fonts/Comfortaa-Bold");
    EXPECT_TRUE(trace.of("text").empty()) << "loading the scene is no change";
    text->setText("Play");
    EXPECT_TRUE(trace.of("text").empty());
    // Three calls make two events: the repeated "Again" is dropped, while the empty string is a
    // change like any other.
    text->setText("Again");
    text->setText("Again");
    text->setText("");
    const auto events = trace.of("text");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["object"], "Label");
    EXPECT_EQ(events[0]["value"], "Again");
    EXPECT_EQ(events[1]["value"], "");
}

TEST(UiTypes, BadFieldValuesNameTheField) {
    struct Case {
        const char* component;
        const char* field;  // what the message must name
    };
    // The values cover numbers out of range, wrong types, unknown words, a list of the wrong
    // length and a reference to an object that does not exist. Each must be reported under the
    // component's type and field.
    const Case cases[] = {
        {R"({"type": "Canvas", "match": 1.5})", "Canvas.match"},
        {R"({"type": "Canvas", "referenceResolution": [0, 1920]})", "Canvas.referenceResolution"},
        {R"({"type": "Canvas", "screenMatchMode": "stretch"})", "Canvas.screenMatchMode"},
        {R"({"type": "Text", "alignment": "middle"})", "Text.alignment"},
        {R"({"type": "Text", "fontSize": 0})", "Text.fontSize"},
        {R"({"type": "Text", "text": 12})", "Text.text"},
        {R"({"type": "Image", "raycastTarget": "yes"})", "Image.raycastTarget"},
        {R"({"type": "Button", "onClick": [{"ref": "Nowhere", "call": "Recorder.Mark"}]})",
         "Button.onClick"},
        {R"({"type": "PointerEvents", "pointerDown": {}})", "PointerEvents.pointerDown"},
        {R"({"type": "Image", "border": [8, 8, 8]})", "Image.border"},
        {R"({"type": "Image", "border": [8, -1, 8, 8]})", "Image.border"},
        {R"({"type": "Image", "pixelsPerUnit": 0})", "Image.pixelsPerUnit"},
        {R"({"type": "VerticalStack", "spacing": -4})", "VerticalStack.spacing"},
        {R"({"type": "VerticalStack", "paddingTop": "a lot"})", "VerticalStack.paddingTop"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The component is wrapped in a minimal scene on an object named "Canvas". The message has
        // to quote that name too, so the faulty object can be found in a large scene.
        const std::string file = dir.write(
            "bad.json", std::string(R"({"objects": [{"name": "Canvas", "components": [)") +
                            c.component + "]}]}");
        auto e = makeEngine();
        e->loadSceneFile(file);
        try {
            e->applyPendingLoad();
            // Reached only if the bad value was accepted. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << c.component << " loaded";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find("'Canvas'"), std::string::npos) << message;
        }
    }
}

// --- scripted taps ----------------------------------------------------------------------------

TEST(UiTapOptions, GoodArguments) {
    // A tap holds its time in seconds, its place as fractions of the screen's width and height,
    // and an object's name, which stays empty for a tap by position.
    struct Case {
        std::vector<std::string> args;
        std::vector<eng::ScriptedTap> taps;
    };
    // Without a place the tap goes to the middle, 0.5 and 0.5. In the last case all taps come
    // before the presses, whatever their order on the command line, and the times 1, 0.5 and 0.2
    // show that the parser does not sort them.
    const std::vector<Case> cases = {
        {{"--tap", "1.5"}, {{1.5, 0.5, 0.5, ""}}},
        {{"--tap", "0@0,1"}, {{0, 0, 1, ""}}},
        {{"--tap=2@0.25,0.75"}, {{2, 0.25, 0.75, ""}}},
        {{"--press", "1.0@Pause"}, {{1, 0.5, 0.5, "Pause"}}},
        {{"--press", "3@Play Button"}, {{3, 0.5, 0.5, "Play Button"}}},
        {{"--tap", "1", "--press", "0.2@Go", "--tap", "0.5@0.1,0.2"},
         {{1, 0.5, 0.5, ""}, {0.5, 0.1, 0.2, ""}, {0.2, 0.5, 0.5, "Go"}}},
    };
    for (const Case& c : cases) {
        Options options;
        EXPECT_EQ(parseArgs(c.args, options), 0) << c.args[0];
        EXPECT_EQ(options.taps, c.taps) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}

TEST(UiTapOptions, BadArgumentsExitWithOneMessage) {
    struct Case {
        const char* option;
        const char* value;
    };
    // The rules behind these: a time must be finite, not negative and fill its whole part of the
    // text, a place needs exactly two fractions from 0 to 1, and a press needs both a time and a
    // name. Even a leading space or a unit is refused.
    const Case cases[] = {
        {"--tap", "abc"},
        {"--tap", "1@2"},
        {"--tap", "1.0@1.5,0.5"},
        {"--tap", "1@0.5,-0.1"},
        {"--tap", "-1"},
        {"--tap", "1@0.5"},
        {"--tap", "1@0.5,"},
        {"--tap", "1@,0.5"},
        {"--tap", "nan"},
        {"--tap", "inf@0.5,0.5"},
        {"--tap", "1@0.5,0.5,0.5"},
        {"--tap", " 1"},
        {"--tap", "1s"},
        {"--press", "1.0"},
        {"--press", "1.0@"},
        {"--press", "x@Pause"},
        {"--press", "-2@Pause"},
        {"--press", "@Pause"},
    };
    for (const Case& c : cases) {
        Options options;
        testing::internal::CaptureStderr();
        const int status = parseArgs({c.option, c.value}, options);
        const std::string message = testing::internal::GetCapturedStderr();
        // Status 2 stands for bad usage, against 0 for success. The message must name the option,
        // quote the value as typed, and take a single line.
        EXPECT_EQ(status, 2) << c.option << " '" << c.value << "'";
        EXPECT_NE(message.find(std::string(c.option) + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + c.value + "'"), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    }
    Options options;
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseArgs({"--tap"}, options), 2) << "a --tap with nothing after it";
    // Ends the capture and drops the text, as only the status matters here. Left open, it would
    // swallow later output, and GoogleTest allows just one capture of stderr at a time.
    testing::internal::GetCapturedStderr();
}

TEST(UiScriptedTaps, DownInTheDueFrameUpInTheNext) {
    // Round numbers make the fractions easy to read as pixels: 0.75, 0.75 becomes 750, 1500,
    // counted from the top left.
    auto e = loadFixture("ui_play_area.json", 1000, 2000);
    struct Seen {
        int frame;
        Vec2 at;
        int pointer;
    };
    std::vector<Seen> downs;
    eng::PointerEvents::of(objectNamed(*e, "PlayArea"))
        .addPointerDown([&](const eng::PointerEventData& d) {
            downs.push_back({e->frameCount(), d.screenPosition, d.pointerId});
        });
    // Out of order on purpose; two at once need two fingers.
    auto owned = std::make_unique<eng::ScriptedTaps>(
        *e,
        std::vector<eng::ScriptedTap>{
            {0.02, 0.75, 0.75, ""}, {0, 0.5, 0.5, ""}, {0.02, 0.25, 0.5, ""}, {0.1, 0.1, 0.9, ""}});
    // Ownership moves to the engine below, so a plain pointer is kept for the final check. It is
    // valid only as long as the engine holds the system.
    const eng::ScriptedTaps* taps = owned.get();
    e->addSystem(std::move(owned));
    // Eight frames leave room for the last tap, which goes down in frame 6 and up in frame 7.
    for (int i = 0; i < 8; ++i) e->frame(kFrame);
    ASSERT_EQ(downs.size(), 4u);
    EXPECT_EQ(downs[0].frame, 1) << "a tap at 0 s goes down in the first frame";
    EXPECT_EQ(downs[0].at, (Vec2{500, 1000}));
    // A tap is due in the first frame whose time reaches it: 0.02 s lies between 1/60 and 2/60,
    // hence frame 2. Two taps due together go down in the order in which they were given, so 750,
    // 1500 comes before 250, 1000.
    EXPECT_EQ(downs[1].frame, 2);
    EXPECT_EQ(downs[1].at, (Vec2{750, 1500}));
    EXPECT_EQ(downs[2].frame, 2);
    EXPECT_EQ(downs[2].at, (Vec2{250, 1000}));
    EXPECT_NE(downs[1].pointer, downs[2].pointer) << "two fingers at once";
    EXPECT_EQ(downs[3].frame, 6)
        << "six frames of 1/60 s reach 0.1 s, though their sum falls short";
    // Finger numbers are reused once their taps are over, so the id does not grow with the number
    // of taps.
    EXPECT_EQ(downs[3].pointer, 0) << "a lone finger again";
    EXPECT_TRUE(taps->finished());
}

TEST(UiScriptedTaps, HeadlessRunTapsAndPressesAtTheirFrames) {
    // The session builds its own engine, so the component types used by the fixture are registered
    // here first.
    registerTestTypes();
    Recorder::log().clear();
    Options options;
    ASSERT_EQ(parseArgs({"--scene-file", fixtureFolder() + "/ui_play_area.json", "--headless",
                         "--tap", "0.05", "--press", "0.1@FireButton", "--press", "0.12@Ghost",
                         "--tap", "0.2@0.5,0.06"},
                        options),
              0);
    GameSession session(options);
    std::vector<int> tapFrames, pressFrames;
    testing::internal::CaptureStderr();
    for (int frame = 1; frame <= 20; ++frame) {
        // Counts taken before and after each frame turn the log, which holds no times, into the
        // numbers of the frames in which something happened.
        const int taps = countOf("Mark:tap"), presses = countOf("Mark:press");
        session.frame();
        if (countOf("Mark:tap") > taps) tapFrames.push_back(frame);
        if (countOf("Mark:press") > presses) pressFrames.push_back(frame);
    }
    const std::string errors = testing::internal::GetCapturedStderr();
    // The play area takes the tap in the frame it is due (3/60 s); the button clicks when the
    // finger lifts, one frame after the press went down (at 6/60 s). The last tap lands on the
    // button, which lies over the play area: the button takes it, and clicks a frame after 12/60 s.
    EXPECT_EQ(tapFrames, (std::vector<int>{3}));
    // The press on "Ghost", due in frame 8, leaves no entry: an object that cannot be found is
    // skipped and the run goes on to the last tap.
    EXPECT_EQ(pressFrames, (std::vector<int>{7, 13}));
    EXPECT_NE(errors.find("'Ghost'"), std::string::npos)
        << "the hidden object is named: " << errors;
    // Exactly one line means the failed press is reported once and not tried again in every later
    // frame.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}
