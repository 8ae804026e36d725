// Every screen shape, checked from the pixels: on tall phones, a tablet, a landscape window and a
// small phone the level, its win and loss panels, the main page and the level select page keep
// the whole outer ring on screen, and no interface box is clipped, overlaps another or lies on
// the ring. The frames are also written as PNG files to the build folder's test_shots/ for
// anyone who wants to look at them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"
#include "hud/play_field_fit.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "shot_support.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const Screen kScreens[] = {{1080, 2340}, {1080, 2400}, {1200, 1920}, {1920, 1080}, {720, 1280}};

// The pixels only the outer ring draws: the world drawn with and without it, the interface left
// out so that no button hides a part of it.
struct RingPixels {
    std::vector<std::pair<int, int>> at;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

RingPixels ringPixels(Shot& shot) {
    eng::Engine& e = shot.engine();
    switchAll<eng::Canvas>(e, false);
    const Frame with = shot.draw();
    std::vector<eng::SpriteRenderer*> rings;
    for (eng::GameObject* ring : e.findWithTag("SonHalka"))
        if (auto* s = ring->getComponent<eng::SpriteRenderer>(); s && s->enabled())
            rings.push_back(s);
    for (auto* s : rings) s->setEnabled(false);
    const Frame without = shot.draw();
    for (auto* s : rings) s->setEnabled(true);
    switchAll<eng::Canvas>(e, true);
    RingPixels out;
    for (int y = 0; y < with.h; ++y)
        for (int x = 0; x < with.w; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(with.channel(x, y, c) - without.channel(x, y, c)));
            if (d < 24) continue;  // the faint end of the glow does not count
            out.at.push_back({x, y});
            out.minX = std::min(out.minX, x);
            out.maxX = std::max(out.maxX, x);
            out.minY = std::min(out.minY, y);
            out.maxY = std::max(out.maxY, y);
        }
    return out;
}

// An interface object that draws and the box it draws in, in screen pixels.
struct Box {
    const eng::GameObject* object;
    eng::Rect rect;
};

bool draws(const eng::GameObject& o) {
    if (auto* image = o.getComponent<eng::Image>();
        image && image->enabled() && image->color().a > 0.01f)
        return true;
    auto* text = o.getComponent<eng::Text>();
    return text && text->enabled() && !text->text().empty() && text->color().a > 0.01f;
}

bool below(const eng::GameObject& o, const eng::GameObject& ancestor) {
    for (const eng::GameObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool insideMask(const eng::GameObject& o) {
    for (const eng::GameObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<eng::Mask>()) return true;
    return false;
}

// The boxes of what the interface shows: whole-screen dimmers and touch areas, and what scrolls
// inside a mask, left out.
std::vector<Box> interfaceBoxes(eng::Engine& e) {
    std::vector<Box> boxes;
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    e.forEachObject([&](eng::GameObject& o) {
        if (!o.activeInHierarchy() || !eng::canvasOf(o) || !draws(o) || insideMask(o)) return;
        const eng::Rect r = eng::screenRect(o);
        if (r.x <= 1 && r.y <= 1 && r.width >= w - 2 && r.height >= h - 2) return;
        boxes.push_back({&o, r});
    });
    return boxes;
}

std::string describe(const Box& b) {
    std::ostringstream out;
    out << b.object->path() << " [" << b.rect.x << ", " << b.rect.y << ", " << b.rect.width << " x "
        << b.rect.height << "]";
    return out.str();
}

// Nothing clipped by the screen's edges, no two boxes over each other (but a box and what lies
// inside it, an icon on its button).
void expectCleanInterface(eng::Engine& e, const std::string& what) {
    const std::vector<Box> boxes = interfaceBoxes(e);
    EXPECT_FALSE(boxes.empty()) << what;
    const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    for (size_t i = 0; i < boxes.size(); ++i) {
        const eng::Rect& r = boxes[i].rect;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= w + 0.5f &&
                    r.y + r.height <= h + 0.5f)
            << what << ": clipped by the screen's edge: " << describe(boxes[i]);
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (below(*boxes[j].object, *boxes[i].object) ||
                below(*boxes[i].object, *boxes[j].object))
                continue;
            const eng::Rect both = eng::intersection(r, boxes[j].rect);
            EXPECT_LE(both.width * both.height, 1.0f)
                << what << ": " << describe(boxes[i]) << " overlaps " << describe(boxes[j]);
        }
    }
}

// The whole ring on screen, a little way in from every edge, and round (not cut off anywhere);
// no interface box over any of its pixels.
void expectWholeRingClearOfTheInterface(Shot& shot, const std::string& what) {
    const RingPixels ring = ringPixels(shot);
    ASSERT_FALSE(ring.at.empty()) << what << ": no outer ring drawn";
    const Screen s{shot.engine().screenWidth(), shot.engine().screenHeight()};
    EXPECT_GT(ring.minX, 2) << what;
    EXPECT_GT(ring.minY, 2) << what;
    EXPECT_LT(ring.maxX, s.w - 3) << what;
    EXPECT_LT(ring.maxY, s.h - 3) << what;
    // Round within a hair: its glow fades a little unevenly over the backdrop's shading.
    EXPECT_NEAR(ring.maxX - ring.minX, ring.maxY - ring.minY, 0.02 * (ring.maxX - ring.minX))
        << what << ": the ring is not whole";
    for (const Box& b : interfaceBoxes(shot.engine())) {
        size_t covered = 0;
        for (auto [x, y] : ring.at)
            covered +=
                b.rect.contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
        EXPECT_EQ(covered, 0u) << what << ": " << describe(b) << " lies on the outer ring";
    }
}

class ScreenShape : public testing::TestWithParam<Screen> {};

// The first, tutorial level (guides above and below the ring), a level of two turning rings, and
// a daily level (its label a date: 2027-09-28).
TEST_P(ScreenShape, LevelsShowTheWholeRingAndACleanInterface) {
    for (const char* level : {"Level1", "Level2", "Level7", "Daily"}) {
        Shot shot(level, GetParam(), {0, 0}, {}, 21089);
        shot.run(1.0);
        const std::string what = std::string(level) + " at " + named(GetParam());
        shot.save(std::string(level) + "_" + named(GetParam()));
        expectWholeRingClearOfTheInterface(shot, what);
        expectCleanInterface(shot.engine(), what);
    }
}

TEST_P(ScreenShape, WinAndLossPanelsKeepClearOfTheRing) {
    for (const bool won : {true, false}) {
        Shot shot("Level7", GetParam());
        shot.run(1.0);
        if (won)
            GameManager::GameWin = true;
        else
            loseLevel(LossCause::Wall);  // the panel then says why
        shot.run(1.0);
        const std::string what = std::string(won ? "win" : "loss") + " at " + named(GetParam());
        ASSERT_TRUE(shot.engine().find(won ? "WinPanel" : "LosePanel")) << what;
        shot.save(std::string(won ? "Win_" : "Loss_") + named(GetParam()));
        expectWholeRingClearOfTheInterface(shot, what);
        expectCleanInterface(shot.engine(), what);
    }
}

TEST_P(ScreenShape, FrontPagesAreWholeAndUncluttered) {
    for (const char* page : {"AnaSayfa", "LevelSelect", "Settings"}) {
        Shot shot(page, GetParam());
        shot.run(1.0);
        shot.save(std::string(page) + "_" + named(GetParam()));
        expectCleanInterface(shot.engine(), std::string(page) + " at " + named(GetParam()));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShape, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& p) { return named(p.param); });

}  // namespace

// --- the play field's fit, case by case --------------------------------------------------------

TEST(PlayFieldFit, KeepsTheViewWhereTheRingFitsAndOtherwiseWidensOrMovesJustEnough) {
    struct Case {
        const char* name;
        PlayFieldOnScreen field;
        bool changed;
        float zoomOut;
        eng::Vec2 centre;
    };
    const eng::Rect topBand{0, 0, 1920, 160};
    const Case cases[] = {
        {"fits: kept",
         {{1080, 1920}, {540, 960}, 500, {{300, 0, 480, 280}}, 20},
         false,
         1,
         {540, 960}},
        {"too wide for a tall phone: widened, not moved",
         {{1080, 2340}, {540, 1170}, 560, {{300, 0, 480, 280}}, 20},
         true,
         560.0f / 520,
         {540, 1170}},
        {"under a landscape window's top band: moved down, not widened",
         {{1920, 1080}, {960, 540}, 430, {topBand}, 20},
         true,
         1,
         {960, 610}},
        {"too tall for the room below the band: widened and moved",
         {{1920, 1080}, {960, 540}, 500, {topBand}, 20},
         true,
         500.0f / 440,
         {960, 620}},
        {"no room anywhere: kept as designed",
         {{400, 400}, {200, 200}, 100, {{0, 0, 400, 400}}, 20},
         false,
         1,
         {200, 200}},
    };
    for (const Case& c : cases) {
        const PlayFieldFit fit = fitPlayField(c.field);
        EXPECT_EQ(fit.changed, c.changed) << c.name;
        EXPECT_NEAR(fit.zoomOut, c.zoomOut, 0.003f) << c.name;
        EXPECT_NEAR(fit.centre.x, c.centre.x, 0.5f) << c.name;
        EXPECT_NEAR(fit.centre.y, c.centre.y, 1.0f) << c.name;
        if (fit.changed) {
            EXPECT_GE(roomAround(c.field, fit.centre) + 0.5f, c.field.radius / fit.zoomOut)
                << c.name;
        }
    }
}

// --- the level's camera ------------------------------------------------------------------------

struct ViewCase {
    Screen screen;
    float viewSize;  // 0: wider than the table's
};

TEST(LevelCamera, KeepsItsTableWhereTheWholeRingShowsAndWidensWhereItWouldCutItOff) {
    // 9:16 shows the whole ring with the table's size; a 0.6 screen (15.6) would cut the ring's
    // glow off, a tall phone (17.6) and a 0.4 screen (19.6) its sides.
    const ViewCase cases[] = {
        {{1080, 1920}, 17.6f}, {{720, 1200}, 0}, {{1080, 2340}, 0}, {{800, 2000}, 0}};
    for (const ViewCase& c : cases) {
        Shot shot("Level7", c.screen);
        shot.run(0.1);
        const eng::Camera& camera = *eng::mainCamera(shot.engine());
        if (c.viewSize > 0) {
            EXPECT_FLOAT_EQ(camera.orthographicSize, c.viewSize) << named(c.screen);
            EXPECT_EQ(camera.gameObject().position().xy(), (eng::Vec2{0, 0})) << named(c.screen);
        } else {
            const float a = static_cast<float>(c.screen.w) / static_cast<float>(c.screen.h);
            const float table = a == 0.4f ? 19.6f : a <= 0.59f ? 17.6f : a == 0.6f ? 15.6f : 12.0f;
            EXPECT_GT(camera.orthographicSize, table) << named(c.screen);
            EXPECT_LT(camera.orthographicSize, table * 1.3f) << named(c.screen) << ": just enough";
        }
        const RingPixels ring = ringPixels(shot);
        EXPECT_GT(ring.minX, 2) << named(c.screen);
        EXPECT_LT(ring.maxX, c.screen.w - 3) << named(c.screen);
    }
}

TEST(LevelCamera, AResizeMidLevelRefitsTheViewAtOnceWithoutARestart) {
    Shot shot("Level7", {1080, 1920}, {1920, 2340});
    shot.run(1.0);
    ASSERT_TRUE(GameManager::GamePlaying);
    const int frame = shot.engine().frameCount();
    for (const Screen s : {Screen{1920, 1080}, Screen{1080, 2340}, Screen{1080, 1920}}) {
        shot.engine().setScreenSize(s.w, s.h);
        shot.run(kFrame);
        expectWholeRingClearOfTheInterface(shot, "after turning to " + named(s));
        expectCleanInterface(shot.engine(), "after turning to " + named(s));
    }
    EXPECT_FLOAT_EQ(eng::mainCamera(shot.engine())->orthographicSize, 17.6f)
        << "back where it began";
    EXPECT_TRUE(GameManager::GamePlaying);
    // Turned while paused: the pause panel's buttons lie over the field by design and do not
    // push the ring aside; the view is the one play has on that shape.
    shot.engine().setScreenSize(1920, 1080);
    shot.run(kFrame);
    const float playing = eng::mainCamera(shot.engine())->orthographicSize;
    shot.engine().setScreenSize(1080, 1920);
    shot.run(kFrame);
    shot.engine().find("UI")->getComponent<UiManager>()->PauseGame();
    shot.engine().setScreenSize(1920, 1080);
    shot.run(kFrame);
    EXPECT_FLOAT_EQ(eng::mainCamera(shot.engine())->orthographicSize, playing);
    expectWholeRingClearOfTheInterface(shot, "turned while paused");
    EXPECT_EQ(shot.engine().sceneName(), "Level7");
    EXPECT_EQ(shot.engine().frameCount(), frame + 6);
}

TEST(LevelCamera, TheBackdropCoversTheWholeViewOnEveryShape) {
    for (const Screen s : {Screen{1080, 2340}, Screen{1200, 1920}, Screen{1920, 1080},
                           Screen{1500, 2000}, Screen{2400, 900}}) {
        for (const char* scene : {"Level7", "AnaSayfa"}) {
            Shot shot(scene, s);
            shot.run(0.2);
            // The screen's corners show the backdrop's shading, not the bare clear colour: drawn
            // with and without the backdrop they differ.
            eng::GameObject* backdrop = shot.engine().find("Backimg");
            ASSERT_NE(backdrop, nullptr);
            switchAll<eng::Canvas>(shot.engine(), false);
            const Frame with = shot.draw();
            backdrop->getComponent<eng::SpriteRenderer>()->setEnabled(false);
            const Frame without = shot.draw();
            for (auto [x, y] : {std::pair{0, 0}, {s.w - 1, 0}, {0, s.h - 1}, {s.w - 1, s.h - 1}}) {
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::abs(with.channel(x, y, c) - without.channel(x, y, c)));
                EXPECT_GE(d, 3) << scene << " at " << named(s) << ", corner " << x << "," << y;
            }
        }
    }
}
