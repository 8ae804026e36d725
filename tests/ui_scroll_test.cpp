// The scroll view (drags, glides, elastic ends, wheel, normalized position, drags that start on
// buttons), masks (clip areas and hit-testing), outlines, not-interactable buttons, and the
// scene-file checks of these types and of the 3D box collider.
//
// The fixture is a level list: 130 buttons in 5 sets of 26 (rows of 5), 1200 canvas units per
// set, so the content is 6000 units tall behind a viewport of 900 x 1200 whose bottom left corner
// is at (90, 300). On the reference screen one unit is a pixel, and a pixel's y is 1920 minus the
// canvas y. At scroll offset s, set i (from 0: "Set i+1", Level 26i+1 to 26i+26) has its top at
// 1500 + s - 1200 i; its row r of buttons spans 160 units from 130 + 180 r below that, column c
// from x 100 + 180 c.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/load_error.h"
#include "engine/physics/box_collider_3d.h"
#include "engine/ui/button.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/scroll_view.h"
#include "test_support.h"

using namespace testing_support;
using eng::GameObject;
using eng::Rect;
using eng::ScrollView;
using eng::Vec2;

namespace {

constexpr float kMaxOffset = 4800;  // 6000 of content less 1200 of viewport
constexpr float kViewHeight = 1200;
const Vec2 kGap{450, 1020};           // between two columns, in the middle of the viewport
const Vec2 kTopLeftButton{180, 630};  // the middle of the first button shown at the top left

// A fresh engine per call, so no scroll offset or glide carries over between cases. loadSceneFile
// only queues the scene and applyPendingLoad builds it. The screen size is set first; 2160 by 3840
// gives two pixels per canvas unit.
std::unique_ptr<eng::Engine> loadList(int width = 1080, int height = 1920) {
    auto e = makeEngine();
    e->setScreenSize(width, height);
    e->loadSceneFile(fixtureFolder() + "/ui_scroll.json");
    e->applyPendingLoad();
    e->frame(kFrame);  // the start steps
    return e;
}

// Throws rather than returning null, so callers can use the result directly and a name missing
// from the fixture ends the test with that name in the message.
GameObject& object(eng::Engine& e, const std::string& name) {
    GameObject* found = eng::findInterfaceObject(e, name);
    if (!found) throw std::runtime_error("the fixture shows no object '" + name + "'");
    return *found;
}

// The scroll view sits on "Levels", above the masked "Viewport", which is why the mask tests can
// tell the two apart.
ScrollView& list(eng::Engine& e) {
    return *object(e, "Levels").getComponent<ScrollView>();
}

// The name of the object hit at a point in pixels, or "" when nothing is hit, so that a table of
// cases can state a miss as plain text.
std::string hitName(eng::Engine& e, Vec2 pixels) {
    GameObject* hit = e.system<eng::InterfaceSystem>()->hitTest(pixels);
    return hit ? hit->name() : "";
}

// The stretch shown for a drag `d` units past an end of the 1200-unit viewport.
float stretchFor(float d) {
    // The stretch grows ever slower than the drag and stays below the view's height: 200 units of
    // drag show about 101, 300 show about 145 and 2000 show about 574.
    return kViewHeight * (1 - 1 / (1 + 0.55f * d / kViewHeight));
}

// A finger: each call queues one event and runs one frame.
struct Finger {
    eng::Engine& e;
    // The last position in pixels, kept so that `up` lifts the finger where the last move left it.
    Vec2 at;
    void down(Vec2 p) {
        at = p;
        eng::pointerInput(e).down(at);
        e.frame(kFrame);
    }
    // `d` is in pixels with y growing down the screen, so a negative y drags the content up and
    // raises the scroll offset. As each move takes one frame, 40 px a call is 2400 px a second.
    void moveBy(Vec2 d) {
        at = at + d;
        eng::pointerInput(e).move(at);
        e.frame(kFrame);
    }
    void up() {
        eng::pointerInput(e).up(at);
        e.frame(kFrame);
    }
};

}  // namespace

// --- dragging -----------------------------------------------------------------------------------

TEST(UiScrollDrag, TheContentFollowsTheFinger) {
    struct Case {
        const char* name;
        int width, height;
        float start;               // normalized position before the drag
        std::vector<float> moves;  // pixels down the screen per frame (below 0: up)
        float offset;              // canvas units while the finger still holds the list
    };
    // Once a press counts as a drag its whole way counts, the part below the threshold too: 13 px
    // scrolls 13 units, not just the excess. The threshold follows the screen's density, so 20 px
    // at two pixels per unit is still a tap, like 10 px on the reference screen. From the middle,
    // 2400 less a net 500 down gives 1900; past the top, 100 up and 300 down leave 200 to stretch.
    const std::vector<Case> cases = {
        {"up 300 at once", 1080, 1920, 1, {-300}, 300},
        {"up 300 in ten moves", 1080, 1920, 1, std::vector<float>(10, -30), 300},
        {"up 400, back 100", 1080, 1920, 1, {-200, -200, 100}, 300},
        {"down 500 from the middle", 1080, 1920, 0.5f, {-250, 250, 250, 250}, 1900},
        {"10 px is still a tap", 1080, 1920, 1, {-10}, 0},
        {"13 px is a drag", 1080, 1920, 1, {-13}, 13},
        {"down past the top stretches", 1080, 1920, 1, {-100, 300}, -stretchFor(200)},
        {"up past the bottom stretches", 1080, 1920, 0, {-300}, kMaxOffset + stretchFor(300)},
        {"twice the pixels per unit", 2160, 3840, 1, {-600}, 300},
        {"20 px on that screen is still a tap", 2160, 3840, 1, {-20}, 0},
    };
    for (const Case& c : cases) {
        auto e = loadList(c.width, c.height);
        ScrollView& view = list(*e);
        view.setVerticalNormalizedPosition(c.start);
        const float startOffset = view.scrollOffset();
        // Both screens have the same shape, so one factor scales x and y and the press still lands
        // between two columns.
        const float pixelsPerUnit = static_cast<float>(c.width) / 1080;
        // Read after the start position is set, so the difference taken later is the finger's work
        // alone.
        const Rect firstBefore = eng::screenRect(object(*e, "Level 1"));
        Finger finger{*e, {}};
        finger.down(kGap * pixelsPerUnit);
        float moved = 0;
        for (float m : c.moves) {
            finger.moveBy({0, m});
            moved += m;
        }
        EXPECT_NEAR(view.scrollOffset(), c.offset, 0.05f) << c.name;
        // Leaves out the stretched cases, where the content lags behind the finger, and the taps,
        // where it does not move at all; only between the ends do finger and content move pixel
        // for pixel.
        if (c.offset >= 0 && c.offset <= kMaxOffset && c.offset != startOffset) {
            EXPECT_TRUE(view.isDragging()) << c.name;
            // In pixels the buttons moved with the finger.
            EXPECT_NEAR(eng::screenRect(object(*e, "Level 1")).y - firstBefore.y, moved, 0.1f)
                << c.name;
        }
        finger.up();
        EXPECT_FALSE(view.isDragging()) << c.name;
    }
}

TEST(UiScrollDrag, APressStopsAGlide) {
    auto e = loadList();
    ScrollView& view = list(*e);
    Finger finger{*e, {}};
    finger.down(kGap);
    // 240 units from the top leaves the list far from both ends, so only the press can stop it and
    // no spring is involved.
    for (int i = 0; i < 6; ++i) finger.moveBy({0, -40});
    finger.up();
    // Fatal, because without a glide under way the checks below would pass without showing
    // anything.
    ASSERT_GT(view.velocity(), 100);
    finger.down(kGap);
    // Read after the frame that handled the press; from there on the offset must not change at
    // all, hence the exact comparison.
    const float caught = view.scrollOffset();
    EXPECT_EQ(view.velocity(), 0);
    for (int i = 0; i < 10; ++i) e->frame(kFrame);
    EXPECT_EQ(view.scrollOffset(), caught) << "the list stays under the resting finger";
    finger.up();
}

// --- inertia and elastic ends -----------------------------------------------------------------

TEST(UiScrollInertia, AFastReleaseGlidesOnSlowsDownAndStops) {
    struct Case {
        const char* name;
        float timeScale;
        // A finger that rests sends no moves, so these frames let the measured speed run down
        // before the release.
        int stillFrames;  // frames the finger rests before it lifts
        bool glides;
    };
    const Case cases[] = {
        {"running game", 1, 0, true},
        {"paused game: real time drives it", 0, 0, true},
        {"the finger stopped before it lifted", 1, 60, false},
    };
    for (const Case& c : cases) {
        auto e = loadList();
        e->setTimeScale(c.timeScale);
        ScrollView& view = list(*e);
        Finger finger{*e, {}};
        finger.down(kGap);
        for (int i = 0; i < 10; ++i) finger.moveBy({0, -40});  // 2400 px a second
        for (int i = 0; i < c.stillFrames; ++i) e->frame(kFrame);
        // Offset and speed are both read before the finger lifts, because `up` runs a frame of its
        // own and the glide has then already begun.
        const float held = view.scrollOffset();
        EXPECT_NEAR(held, 400, 0.05f) << c.name;
        const float speed = view.velocity();
        finger.up();
        if (!c.glides) {
            // A small rest of speed may remain after the pause, but it must not move the list: the
            // offset has to stay exactly where the finger held it.
            EXPECT_LT(speed, 1) << c.name;
            for (int i = 0; i < 30; ++i) e->frame(kFrame);
            EXPECT_EQ(view.scrollOffset(), held) << c.name;
            continue;
        }
        // The finger moves at 2400 px a second; the lower bound leaves room for a measured speed
        // that trails the real one.
        EXPECT_GT(speed, 1500) << c.name << ": the speed measured while dragging";
        // It keeps going, ever slower, and comes to rest.
        float last = view.scrollOffset(), lastStep = last - held;
        // The frame of the release already moves the list, so there is no halt between the drag
        // and the glide.
        EXPECT_GT(lastStep, 0) << c.name;
        int frames = 0;
        // The velocity is positive while the offset grows. The cap of 600 frames ends the loop if
        // the list does not come to rest, and the check after it then reports that.
        while (view.velocity() > 0 && frames < 600) {
            e->frame(kFrame);
            ++frames;
            const float step = view.scrollOffset() - last;
            // The small margin absorbs the rounding of subtracting two large offsets; beyond it,
            // no step may be longer than the one before.
            EXPECT_LE(step, lastStep + 1e-3f) << c.name << " frame " << frames;
            last = view.scrollOffset();
            lastStep = step;
        }
        EXPECT_LT(frames, 300) << c.name << ": stops within 5 s";
        // Losing all but 0.135 of its speed a second, it glides speed / ln(1 / 0.135) in all
        // (a little less, frame by frame).
        const float glide = view.scrollOffset() - held;
        // ln(1 / 0.135) is about 2, so a speed of 2000 glides about 1000 units. Even at 2400 the
        // list would stop near 1600, well short of the 4800 at which the elastic end would spoil
        // the sum.
        EXPECT_NEAR(glide, speed / std::log(1 / 0.135f), 0.03f * glide) << c.name;
        for (int i = 0; i < 30; ++i) e->frame(kFrame);
        EXPECT_EQ(view.scrollOffset(), last) << c.name << ": at rest";
    }
}

TEST(UiScrollElastic, AStretchedEndSpringsBackToTheEnd) {
    struct Case {
        const char* name;
        float start;
        float move;  // pixels, in one drag
        float end;
    };
    // The last case moves the finger 400 px a frame and ends it at y 3020, below the 1920 px
    // screen: the drag holds on out there, and the stretch is still under a whole view.
    const Case cases[] = {
        {"top", 1, 300, 0},
        {"bottom", 0, -300, kMaxOffset},
        {"far past the top", 1, 2000, 0},
    };
    for (const Case& c : cases) {
        auto e = loadList();
        ScrollView& view = list(*e);
        view.setVerticalNormalizedPosition(c.start);
        Finger finger{*e, {}};
        finger.down(kGap);
        for (int i = 0; i < 5; ++i) finger.moveBy({0, c.move / 5});
        // Without this pause the speed of the drag would carry the list further out after the
        // release, and the check that each frame brings it closer would fail.
        for (int i = 0; i < 30; ++i) e->frame(kFrame);  // held still: no speed left
        // The distance from the end, whichever side it is on: past the top the offset is below 0,
        // past the bottom it is above 4800.
        const float stretched = std::fabs(view.scrollOffset() - c.end);
        EXPECT_GT(stretched, 10) << c.name;
        EXPECT_LT(stretched, kViewHeight) << c.name << ": never a whole view";
        finger.up();
        float distance = stretched;
        for (int frame = 1; frame <= 60; ++frame) {
            e->frame(kFrame);
            const float now = std::fabs(view.scrollOffset() - c.end);
            EXPECT_LE(now, distance) << c.name << " frame " << frame << ": always closer";
            const float at = view.scrollOffset();
            // The spring must not swing through the end into the list: coming back to the top the
            // offset stays at or below 0, and coming back to the bottom it stays at or above 4800.
            const bool sameSide = c.end == 0 ? at <= 0 : at >= c.end;
            EXPECT_TRUE(sameSide) << c.name << " frame " << frame << ": never past the end";
            distance = now;
            if (frame == 12) {
                EXPECT_LT(now, 0.1f * stretched) << c.name << ": mostly back in 0.2 s";
            }
        }
        // An exact comparison, so a spring that only creeps closer without landing on the end
        // would fail here.
        EXPECT_EQ(view.scrollOffset(), c.end) << c.name << ": exactly at the end after 1 s";
        EXPECT_EQ(view.velocity(), 0) << c.name;
    }
}

TEST(UiScrollElastic, AGlideIntoTheEndBouncesBackToIt) {
    auto e = loadList();
    ScrollView& view = list(*e);
    view.setVerticalNormalizedPosition(0.1f);  // 4320: 480 from the bottom
    Finger finger{*e, {}};
    finger.down(kGap);
    // Eight moves of 50 px bring the offset to 4720, 80 short of the end, at 3000 px a second: the
    // drag itself does not stretch the list, but the glide after it will.
    for (int i = 0; i < 8; ++i) finger.moveBy({0, -50});
    finger.up();
    ASSERT_LT(view.scrollOffset(), kMaxOffset) << "held short of the end";
    float furthest = view.scrollOffset();
    int frames = 0;
    // Both conditions are needed: the speed can be 0 at the furthest point, and the offset can be
    // at the end while the list is still moving. The cap keeps a list that does not settle from
    // looping on.
    while ((view.velocity() != 0 || view.scrollOffset() != kMaxOffset) && frames < 120) {
        e->frame(kFrame);
        ++frames;
        furthest = std::max(furthest, view.scrollOffset());
    }
    EXPECT_GT(furthest, kMaxOffset + 1) << "the glide carries it past the end";
    // A tenth of the view is 120 units, so the bounce must turn back before offset 4920.
    EXPECT_LT(furthest, kMaxOffset + 0.1f * kViewHeight) << "the spring stops it soon";
    EXPECT_EQ(view.scrollOffset(), kMaxOffset) << "and it rests on the end";
    EXPECT_LT(frames, 120) << "within 2 s";
}

// --- normalized position ----------------------------------------------------------------------

TEST(UiScrollPosition, ReadsBackAndPlacesTheContentAtOnce) {
    // The position runs against the offset: 1 is the top and 0 the bottom, so the offset is (1 -
    // position) * 4800.
    struct Case {
        float set;
        float offset;
        float reads;
        const char* topLeft;  // the button under kTopLeftButton
    };
    // 0.25 gives offset 3600, which is three sets of 1200, so the fourth set's first button, Level
    // 79, stands at the top left. Values set from code outside 0 to 1 are held to the nearer end,
    // while a scene file with 1.5 is refused (see BadFieldValuesNameTheField).
    const Case cases[] = {
        {1, 0, 1, "Level 1"},
        {0.5f, 2400, 0.5f, "Level 53"},
        {0, kMaxOffset, 0, "Level 105"},
        {0.25f, 3600, 0.25f, "Level 79"},
        {0.75f, 1200, 0.75f, "Level 27"},
        {-0.5f, kMaxOffset, 0, "Level 105"},
        {1.5f, 0, 1, "Level 1"},
    };
    for (const Case& c : cases) {
        auto e = loadList();
        ScrollView& view = list(*e);
        view.setVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(view.scrollOffset(), c.offset, 0.05f) << c.set;
        EXPECT_NEAR(view.verticalNormalizedPosition(), c.reads, 1e-5f) << c.set;
        // No frame has run since the position was set, so the hit test must already see the
        // content in its new place.
        EXPECT_EQ(hitName(*e, kTopLeftButton), c.topLeft) << c.set;
        for (int i = 0; i < 10; ++i) e->frame(kFrame);
        EXPECT_NEAR(view.scrollOffset(), c.offset, 0.05f) << c.set << ": no motion follows";
        EXPECT_EQ(view.velocity(), 0) << c.set;
    }
    auto e = loadList();
    list(*e).setVerticalNormalizedPosition(0);
    // At offset 4800 the last set fills the viewport. Its 26th button stands alone in row 5, from
    // canvas y 470 down to 310, so its middle is at 390, which is pixel 1530.
    EXPECT_EQ(hitName(*e, {180, 1530}), "Level 130") << "the last button at the bottom left";
}

TEST(UiScrollPosition, FollowsTheContentAndShortContentReadsTop) {
    struct Case {
        float contentHeight;
        float dragUp;  // pixels
        float reads;
        float maxOffset;
    };
    // Content of 2400 can scroll 2400 - 1200 = 1200, so 600 up reads 0.5. Content no taller than
    // the viewport has no way to scroll, and it reads 1 where the plain ratio would divide by 0.
    const Case cases[] = {
        {6000, 1200, 0.75f, kMaxOffset},
        {6000, 2400, 0.5f, kMaxOffset},
        {2400, 600, 0.5f, 1200},
        {1200, 0, 1, 0},
        {800, 0, 1, 0},
    };
    for (const Case& c : cases) {
        auto e = loadList();
        ScrollView& view = list(*e);
        // Resized after the load, so the view has to follow the content's present height rather
        // than the one it started with.
        eng::setRectSize(object(*e, "Content"), {900, c.contentHeight});
        Finger finger{*e, {}};
        // Pressed low in the viewport to leave room for the drag; the longest, 2400 px, still ends
        // at y -1000, above the screen, and has to count in full.
        finger.down({450, 1400});
        for (int i = 0; i < 4; ++i) finger.moveBy({0, -c.dragUp / 4});
        EXPECT_EQ(view.maxScrollOffset(), c.maxOffset) << c.contentHeight;
        EXPECT_NEAR(view.verticalNormalizedPosition(), c.reads, 1e-4f) << c.contentHeight;
        finger.up();
        // Asking for the bottom of content that fits must leave it at the top; content of 800 is
        // not pushed down to the viewport's lower edge.
        if (c.maxOffset == 0) {
            view.setVerticalNormalizedPosition(0);
            EXPECT_EQ(view.scrollOffset(), 0) << c.contentHeight << ": it rests at the top";
            EXPECT_EQ(view.verticalNormalizedPosition(), 1) << c.contentHeight;
        }
    }
}

TEST(UiScrollPosition, TheSceneFilePlacesTheContent) {
    std::string text = readFile(fixtureFolder() + "/ui_scroll.json");
    // Must match the fixture's text to the letter, spaces included; the check below stops the test
    // if the fixture is written differently, instead of loading it unchanged.
    const std::string from = "\"verticalNormalizedPosition\": 1";
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"verticalNormalizedPosition\": 0.25");
    TempDir dir;
    auto e = makeEngine();
    e->loadSceneFile(dir.write("ui_scroll.json", text));
    e->applyPendingLoad();
    // No frame has run yet: the load itself has to place the content, at (1 - 0.25) * 4800 = 3600.
    EXPECT_NEAR(list(*e).scrollOffset(), 3600, 0.05f);
    EXPECT_EQ(hitName(*e, kTopLeftButton), "Level 79");
}

// --- the mouse wheel --------------------------------------------------------------------------

TEST(UiScrollWheel, ScrollsByStepsOverTheViewportAndStopsAtTheEnds) {
    struct Case {
        const char* name;
        float start;
        // One entry is one wheel event; below 0 the wheel turns towards the user and the list
        // moves on, 100 units a notch.
        std::vector<float> notches;
        Vec2 at;
        float offset;
    };
    // A wheel step stops dead at an end, without the stretch of a drag. Over a button in the list
    // the step still reaches the list. Pixel y 1830 is below the viewport, which ends at 1620, and
    // x 1050 is to the right of its edge at 990, so neither moves it.
    const std::vector<Case> cases = {
        {"one notch towards the user", 1, {-1}, kGap, 100},
        {"three in one turn", 1, {-3}, kGap, 300},
        {"three one by one", 1, {-1, -1, -1}, kGap, 300},
        {"up at the top", 1, {1}, kGap, 0},
        {"down at the bottom", 0, {-1}, kGap, kMaxOffset},
        {"up from the middle", 0.5f, {2}, kGap, 2200},
        {"over a button in the list", 1, {-2}, kTopLeftButton, 200},
        {"over a button outside the list", 1, {-2}, {540, 1830}, 0},
        {"outside every box", 1, {-2}, {1050, 960}, 0},
    };
    for (const Case& c : cases) {
        auto e = loadList();
        ScrollView& view = list(*e);
        view.setVerticalNormalizedPosition(c.start);
        for (float n : c.notches) {
            eng::pointerInput(*e).wheel(c.at, n);
            e->frame(kFrame);
        }
        EXPECT_NEAR(view.scrollOffset(), c.offset, 0.05f) << c.name;
        // Half a second more shows that a step leaves no speed behind, unlike a released drag.
        for (int i = 0; i < 30; ++i) e->frame(kFrame);
        EXPECT_NEAR(view.scrollOffset(), c.offset, 0.05f) << c.name << ": no glide after a step";
    }
}

// --- buttons in the list ----------------------------------------------------------------------

TEST(UiScrollButtons, ADragFromAButtonScrollsWithoutAClickATapClicks) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<Vec2> moves;  // pixels, one a frame
        int clicks;
        float offset;  // while still held
    };
    // What decides is how far the finger gets from the press, not the length of its path: the
    // tremble stays within 8 px and clicks. Once past the threshold the click is lost for good,
    // even when the finger comes back to where it began, and also when it moves sideways, where
    // this list cannot follow.
    const std::vector<Case> cases = {
        {"a tap", 1080, 1920, {}, 1, 0},
        {"a tremble", 1080, 1920, {{0, -8}, {6, 4}, {-6, 4}}, 1, 0},
        {"just under the threshold", 1080, 1920, {{0, -11}}, 1, 0},
        {"a drag up", 1080, 1920, {{0, -25}, {0, -25}, {0, -25}, {0, -25}}, 0, 100},
        {"a drag there and back", 1080, 1920, {{0, -100}, {0, 100}}, 0, 0},
        {"sideways", 1080, 1920, {{30, 0}}, 0, 0},
        {"20 px on a screen twice as dense", 2160, 3840, {{0, -20}}, 1, 0},
        {"30 px there", 2160, 3840, {{0, -30}}, 0, 15},
    };
    for (const Case& c : cases) {
        auto e = loadList(c.width, c.height);
        // A button in the middle of the viewport, so its centre is in view on both screen sizes.
        GameObject& level = object(*e, "Level 13");
        auto* button = level.getComponent<eng::Button>();
        int clicks = 0;
        button->addOnClick([&clicks] { ++clicks; });
        Finger finger{*e, {}};
        finger.down(eng::screenRect(level).center());
        // The button shows the press at once; it does not wait to learn whether a drag follows.
        EXPECT_TRUE(button->isPressed()) << c.name;
        for (Vec2 m : c.moves) finger.moveBy(m);
        EXPECT_NEAR(list(*e).scrollOffset(), c.offset, 0.05f) << c.name;
        // The press is let go during the drag itself, before the finger lifts; the release then
        // finds nothing to click.
        if (c.clicks == 0) {
            EXPECT_FALSE(button->isPressed()) << c.name << ": let go once it dragged";
        }
        finger.up();
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST(UiScrollButtons, ANotInteractableButtonBlocksAndDoesNotClick) {
    struct Case {
        const char* name;
        bool lockedShown, lockedInteractable;
        int lockedClicks, underClicks;
        const char* target;
    };
    // A button that is not interactable still takes the tap, so the one beneath it gets nothing;
    // only hiding it lets the tap through.
    const Case cases[] = {
        {"not interactable", true, false, 0, 0, "Locked"},
        {"interactable again", true, true, 1, 0, "Locked"},
        {"hidden", false, false, 0, 1, "UnderLocked"},
    };
    for (const Case& c : cases) {
        // The log is static and outlives each engine, so marks of an earlier case or test would be
        // counted here.
        Recorder::log().clear();
        auto e = loadList();
        GameObject& locked = object(*e, "Locked");
        // Taken before the button may be hidden, so all three cases press the same spot.
        const Vec2 at = eng::screenRect(locked).center();
        locked.getComponent<eng::Button>()->interactable = c.lockedInteractable;
        locked.setActive(c.lockedShown);
        GameObject* target = e->system<eng::InterfaceSystem>()->targetAt(at);
        EXPECT_EQ(target ? target->name() : "", c.target) << c.name;
        Finger finger{*e, {}};
        finger.down(at);
        finger.up();
        const auto& log = Recorder::log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Mark:locked"), c.lockedClicks) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), "Mark:under locked"), c.underClicks) << c.name;
    }
}

// --- masks ------------------------------------------------------------------------------------

TEST(UiMask, PointsOutsideTheMaskDoNotReachMaskedObjects) {
    struct Case {
        const char* name;
        bool maskOn;
        float offset;
        Vec2 at;
        const char* hit;
    };
    // At offset 0 Level 27 is centred on pixel y 1830, below the viewport's edge at 1620 and over
    // the button "Under". At offset 600 Level 11 spans pixels 310 to 470 across the viewport's top
    // edge at 420, so a press at 330 lands on the part that is cut off.
    const Case cases[] = {
        {"below the viewport, over a hidden button", true, 0, {180, 1830}, "Under"},
        {"the same without the mask", false, 0, {180, 1830}, "Level 27"},
        {"the button once scrolled into view", true, 300, {180, 1530}, "Level 27"},
        {"inside the viewport", true, 0, kTopLeftButton, "Level 1"},
        {"above the viewport, over a button scrolled away", true, 600, {180, 330}, ""},
        {"the same without the mask", false, 600, {180, 330}, "Level 11"},
        {"between buttons: the scroll view catches it", true, 0, kGap, "Levels"},
    };
    for (const Case& c : cases) {
        auto e = loadList();
        object(*e, "Viewport").getComponent<eng::Mask>()->setEnabled(c.maskOn);
        // Turns the case's offset into a position: 300 gives 0.9375.
        list(*e).setVerticalNormalizedPosition(1 - c.offset / kMaxOffset);
        EXPECT_EQ(hitName(*e, c.at), c.hit) << c.name;
    }
}

TEST(UiMask, TheClipAreaIsTheOverlapOfTheMasksAbove) {
    struct Case {
        const char* name;
        int width, height;
        const char* maskAlso;  // a second mask, "" for none
        float offset;
        const char* object;
        // In pixels from the screen's top left; no value means that no mask applies, which differs
        // from an area of no height, where nothing shows.
        std::optional<Rect> clip;
    };
    // The viewport's top is canvas y 1500, which is pixel 420. A mask clips its own object too,
    // but not those above it, such as "Levels".
    const Case cases[] = {
        {"a button in the list", 1080, 1920, "", 0, "Level 1", Rect{90, 420, 900, 1200}},
        {"its label, further down", 1080, 1920, "", 0, "Number", Rect{90, 420, 900, 1200}},
        {"the mask's own object", 1080, 1920, "", 0, "Viewport", Rect{90, 420, 900, 1200}},
        {"twice the pixels", 2160, 3840, "", 0, "Level 1", Rect{180, 840, 1800, 2400}},
        {"outside the list", 1080, 1920, "", 0, "Under", std::nullopt},
        {"the list's own object", 1080, 1920, "", 0, "Levels", std::nullopt},
        // Set 2 spans canvas y -300 to 900 at offset 600; the viewport 300 to 1500.
        {"two masks overlapping", 1080, 1920, "Set 2", 600, "Level 27", Rect{90, 1020, 900, 600}},
        {"two masks apart", 1080, 1920, "Set 3", 0, "Level 53", Rect{90, 2820, 900, 0}},
    };
    for (const Case& c : cases) {
        auto e = loadList(c.width, c.height);
        // The sets lie inside the viewport, so a mask added to one is nested in the viewport's
        // mask. With Set 2 the overlap runs from canvas y 900 to 300, pixel 1020 and 600 tall. Set
        // 3 starts at pixel 2820, wholly below the viewport, which leaves a height of 0.
        if (*c.maskAlso) object(*e, c.maskAlso).addComponent<eng::Mask>();
        list(*e).setVerticalNormalizedPosition(1 - c.offset / kMaxOffset);
        const std::optional<Rect> clip = eng::clipRectOf(object(*e, c.object));
        // Fatal, because past this point both values are read; the cases without a clip area end
        // at the next line.
        ASSERT_EQ(clip.has_value(), c.clip.has_value()) << c.name;
        if (!clip) continue;
        EXPECT_NEAR(clip->x, c.clip->x, 0.01f) << c.name;
        EXPECT_NEAR(clip->y, c.clip->y, 0.01f) << c.name;
        EXPECT_NEAR(clip->width, c.clip->width, 0.01f) << c.name;
        EXPECT_NEAR(clip->height, c.clip->height, 0.01f) << c.name;
    }
    auto e = loadList();
    object(*e, "Viewport").getComponent<eng::Mask>()->setEnabled(false);
    EXPECT_FALSE(eng::clipRectOf(object(*e, "Level 1")).has_value())
        << "a switched-off mask clips nothing";
}

// --- outlines ---------------------------------------------------------------------------------

TEST(UiOutline, DefaultsFromCodeAndValuesFromTheSceneFile) {
    auto e = loadList();
    GameObject& label = object(*e, "Number");
    // The label has no outline in the fixture, so the one found below is the one added here.
    EXPECT_EQ(eng::outlineOf(label), nullptr);
    auto* added = label.addComponent<eng::Outline>();
    EXPECT_EQ(added->effectColor(), (eng::Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(added->effectDistance(), (Vec2{1, -1}));
    EXPECT_EQ(eng::outlineOf(label), added);
    // A switched-off outline reads as none, so a caller of outlineOf need not check for it itself.
    added->setEnabled(false);
    EXPECT_EQ(eng::outlineOf(label), nullptr) << "switched off";

    const eng::Outline* title = eng::outlineOf(object(*e, "Title"));
    ASSERT_NE(title, nullptr);
    // Both values differ from the defaults above, so a field the loader passed over would show.
    EXPECT_EQ(title->effectColor(), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(title->effectDistance(), (Vec2{2, -3}));
}

// --- scene-file checks ------------------------------------------------------------------------

TEST(UiScrollTypes, BadFieldValuesNameTheField) {
    struct Case {
        const char* component;
        // The text the error must hold: the type and the field, so that whoever wrote the scene
        // can find the entry.
        const char* field;
    };
    // The scene: Canvas/View (the component)/Port/Inner, Canvas/Elsewhere and Canvas/Port.
    const Case cases[] = {
        {R"({"type": "ScrollView", "verticalNormalizedPosition": 1.5})",
         "ScrollView.verticalNormalizedPosition"},
        {R"({"type": "ScrollView", "verticalNormalizedPosition": "top"})",
         "ScrollView.verticalNormalizedPosition"},
        {R"({"type": "ScrollView", "vertical": "yes"})", "ScrollView.vertical"},
        {R"({"type": "ScrollView", "content": {"ref": "Canvas/Elsewhere"}})", "ScrollView.content"},
        {R"({"type": "ScrollView", "content": {"ref": "Canvas/View"}})", "ScrollView.content"},
        {R"({"type": "ScrollView", "content": {"ref": "Canvas/Nowhere"}})", "ScrollView.content"},
        {R"({"type": "ScrollView", "content": {"ref": "Canvas/View/Port"},
             "viewport": {"ref": "Canvas/View/Port/Inner"}})",
         "ScrollView.viewport"},
        {R"({"type": "ScrollView", "viewport": {"ref": "Canvas/Port"}})", "ScrollView.viewport"},
        {R"({"type": "Outline", "effectDistance": "far"})", "Outline.effectDistance"},
        {R"({"type": "Outline", "effectColor": [1]})", "Outline.effectColor"},
        {R"({"type": "Mask", "enabled": 3})", "Mask.enabled"},
        {R"({"type": "BoxCollider3D", "size": [-1, 1, 1]})", "BoxCollider3D.size"},
        {R"({"type": "BoxCollider3D", "size": [1, 1]})", "BoxCollider3D.size"},
        {R"({"type": "BoxCollider3D", "center": "middle"})", "BoxCollider3D.center"},
        {R"({"type": "BoxCollider3D", "isTrigger": 1})", "BoxCollider3D.isTrigger"},
    };
    // `content` must lie below the view: a sibling, the view itself and a path that leads nowhere
    // are all refused. `viewport` must be below the view as well and may not lie inside the
    // content; Canvas/Port shares its name with the port inside the view but is outside it.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string file = dir.write(
            "bad.json",
            std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
                "children": [{"name": "View", "components": [)") +
                c.component + R"(],
                  "children": [{"name": "Port", "children": [{"name": "Inner"}]}]},
                 {"name": "Elsewhere"}, {"name": "Port"}]}]})");
        // Queuing the scene stays outside the try: the error is expected from applyPendingLoad,
        // which reads the values.
        auto e = makeEngine();
        e->loadSceneFile(file);
        try {
            e->applyPendingLoad();
            ADD_FAILURE() << c.component << " loaded";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            // The message also gives the object's path, since several objects may carry the same
            // type.
            EXPECT_NE(message.find("'Canvas/View'"), std::string::npos) << message;
            // The error has to fit on one line, without a line break even at its end.
            EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 0) << message;
        }
    }
}

TEST(UiScrollTypes, GoodValuesLoad) {
    TempDir dir;
    // View and Crate set values other than the defaults, so a field that is not read shows up;
    // Plain sets none and shows the defaults.
    const std::string file = dir.write("good.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "View",
           "components": [{"type": "ScrollView", "content": {"ref": "Canvas/View/Port/Inner"},
                           "viewport": {"ref": "Canvas/View/Port"}, "vertical": false}],
           "children": [{"name": "Port", "components": [{"type": "Mask"}],
                         "children": [{"name": "Inner"}]}]}]},
        {"name": "Crate", "components": [{"type": "BoxCollider3D", "size": [2, 3, 4],
                                           "center": [0, 1, 0.5], "isTrigger": true}]},
        {"name": "Plain", "components": [{"type": "BoxCollider3D"}]}]})");
    auto e = makeEngine();
    e->loadSceneFile(file);
    e->applyPendingLoad();
    const ScrollView* view = e->find("Canvas/View")->getComponent<ScrollView>();
    EXPECT_EQ(view->content.get(), e->find("Canvas/View/Port/Inner"));
    EXPECT_EQ(view->viewportObject(), e->find("Canvas/View/Port"));
    EXPECT_FALSE(view->vertical);
    EXPECT_FALSE(view->canScroll()) << "a view that is not vertical does not scroll";
    const auto* crate = e->find("Crate")->getComponent<eng::BoxCollider3D>();
    EXPECT_EQ(crate->size, (eng::Vec3{2, 3, 4}));
    EXPECT_EQ(crate->center, (eng::Vec3{0, 1, 0.5f}));
    EXPECT_TRUE(crate->isTrigger);
    const auto* plain = e->find("Plain")->getComponent<eng::BoxCollider3D>();
    // Without fields the box is a solid cube of side 1 centred on its object.
    EXPECT_EQ(plain->size, (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(plain->center, (eng::Vec3{0, 0, 0}));
    EXPECT_FALSE(plain->isTrigger);
}
