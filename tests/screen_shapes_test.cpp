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
#include <stdexcept>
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
#include "frontend/code_pad.h"
#include "frontend/level_select.h"
#include "hud/play_field_fit.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "level/loss_cause.h"
#include "progress/progress_code.h"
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

// The first, tutorial level (guides above and below the ring), a level of two turning rings, a
// level with a time limit (its running clock beside the shot counter), and a daily level (its
// label a date: 2027-09-28).
TEST_P(ScreenShape, LevelsShowTheWholeRingAndACleanInterface) {
    for (const char* level : {"Level1", "Level2", "Level7", "Level35", "Daily"}) {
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
    // The settings page's keypad, a code of every level typed on it and refused.
    Shot shot("Settings", GetParam());
    shot.run(0.5);
    EXPECT_EQ(shot.engine().find("CodePad"), nullptr) << "the keypad is hidden until asked for";
    CodePad* pad = nullptr;
    shot.engine().forEachObject([&](eng::GameObject& o) {
        if (!pad) pad = o.getComponent<CodePad>();
    });
    ASSERT_NE(pad, nullptr);
    CodePad& keypad = *pad;
    keypad.Open();
    for (int i = 0; i < 162; ++i) keypad.type(progress::kCodeLetters[i % 32]);
    keypad.Add();
    shot.run(0.5);
    shot.save("CodePad_" + named(GetParam()));
    expectCleanInterface(shot.engine(), "the keypad at " + named(GetParam()));
}

// --- the level select page's sets --------------------------------------------------------------

eng::GameObject& objectNamed(eng::Engine& e, const std::string& name) {
    eng::GameObject* found = nullptr;
    e.forEachObject([&](eng::GameObject& o) {
        if (!found && o.name() == name) found = &o;
    });
    if (!found) throw std::runtime_error("no object '" + name + "'");
    return *found;
}

eng::GameObject& levelButton(eng::Engine& e, int level) {
    return objectNamed(e, "Level (" + std::to_string(level) + ")");
}

bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

// Each set's buttons in rows, each row centred on the set, none of them a button alone; the next
// set's header follows the last row closely, at full size or drawn smaller on a tall screen.
TEST_P(ScreenShape, LevelSetsAreWholeBlocksWithNothingEmptyAfterThem) {
    Shot shot("LevelSelect", GetParam());
    shot.run(0.2);
    eng::Engine& e = shot.engine();
    const std::string what = "at " + named(GetParam());
    for (int set = 0; set < 5; ++set) {
        const int first = 1 + 26 * set;
        const eng::Rect setBox =
            eng::screenRect(objectNamed(e, "LevelSet" + std::to_string(set + 1)));
        std::vector<std::vector<eng::Rect>> rows;
        for (int level = first; level < first + 26; ++level) {
            const eng::Rect r = eng::screenRect(levelButton(e, level));
            if (rows.empty() || std::fabs(rows.back().front().y - r.y) > 1) rows.emplace_back();
            rows.back().push_back(r);
        }
        float lastBottom = 0;
        for (const auto& row : rows) {
            EXPECT_GE(row.size(), 3u)
                << "a row of " << row.size() << " in set " << set + 1 << " " << what;
            const float middle = (row.front().x + row.back().x + row.back().width) / 2;
            EXPECT_NEAR(middle, setBox.center().x, 1)
                << "an uncentred row in set " << set + 1 << " " << what;
            lastBottom = row.front().y + row.front().height;
        }
        EXPECT_EQ(rows.front().size(), rows.back().size()) << "the block is even, set " << set + 1;
        if (set == 4) continue;
        const eng::Rect header =
            eng::screenRect(objectNamed(e, "Header (" + std::to_string(set + 1) + ")"));
        EXPECT_GT(header.y, lastBottom) << what;
        EXPECT_LT(header.y - lastBottom, rows.front().front().height)
            << "nothing but a gap of less than a button after set " << set + 1 << " " << what;
    }
}

// The list opens where the last win was: whatever that is, the next level to play shows whole
// with the ring round it, and when it is in its set's first row, so is that set's header.
TEST_P(ScreenShape, TheNextLevelAndItsRingShowWholeAfterEveryWin) {
    Shot shot("LevelSelect", GetParam());
    shot.run(0.2);
    eng::Engine& e = shot.engine();
    auto* view = objectNamed(e, "Viewport").getComponent<ViewportScript>();
    const eng::Rect viewport = eng::screenRect(objectNamed(e, "Viewport"));
    for (int won = 0; won < 130; ++won) {
        view->LevelNumber = 130 - won;
        view->CenterToItem(*view->gameObject().parent());
        const int next = won + 1;
        eng::GameObject& button = levelButton(e, next);
        const std::string what = "level " + std::to_string(next) + " next at " + named(GetParam());
        EXPECT_TRUE(inside(eng::screenRect(*button.findChild("Next")), viewport)) << what;
        if ((next - 1) % 26 < 3) {
            const eng::Rect header =
                eng::screenRect(objectNamed(e, "Header (" + std::to_string((next - 1) / 26) + ")"));
            EXPECT_TRUE(inside(header, viewport)) << what << ": its set's header is cut";
        }
    }
}

// --- the main page's rate panel -----------------------------------------------------------------

// Its close button is a fingertip's size: 44 CSS pixels on a phone 320 CSS pixels wide, and more
// than 9 mm on any phone up to 70 mm wide.
TEST_P(ScreenShape, TheRatePanelsCloseButtonIsAFingertipsSize) {
    Shot shot("AnaSayfa", GetParam());
    shot.run(0.2);
    const eng::Rect close = eng::screenRect(objectNamed(shot.engine(), "Close"));
    const Screen s = GetParam();
    if (s.w < s.h) {
        EXPECT_GE(close.width, s.w * 44.0f / 320) << named(s);
        EXPECT_GE(close.width / s.w * 70, 9.0f) << named(s) << ": millimetres on a 70 mm phone";
    } else {
        EXPECT_GE(close.width, 88.0f) << named(s) << ": 44 CSS pixels at twice the density";
    }
    EXPECT_NEAR(close.width, close.height, 0.5f);
}

// The panel's corners are round, not stretched: seen from the top edge and from the left edge,
// the curve of its top left corner is the same.
TEST_P(ScreenShape, TheRatePanelsCornersStayRound) {
    Shot shot("AnaSayfa", GetParam());
    shot.run(0.2);
    eng::Engine& e = shot.engine();
    auto* plate = objectNamed(e, "RatePanel").getComponent<eng::Image>();
    const Frame with = shot.draw();
    plate->setEnabled(false);
    const Frame without = shot.draw();
    plate->setEnabled(true);
    auto body = [&](int x, int y) {
        int d = 0;
        for (int c = 0; c < 3; ++c)
            d = std::max(d, std::abs(with.channel(x, y, c) - without.channel(x, y, c)));
        return d > 80;  // the plate itself, not its faint shadow
    };
    const eng::Rect box = eng::screenRect(objectNamed(e, "RatePanel"));
    const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
    const int w = static_cast<int>(box.width / 2), h = static_cast<int>(box.height / 2);
    int left = -1, top = -1;  // the plate's left column and top row near that corner
    for (int x = x0; x < x0 + w && left < 0; ++x)
        for (int y = y0; y < y0 + h; ++y)
            if (body(x, y)) {
                left = x;
                break;
            }
    for (int y = y0; y < y0 + h && top < 0; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (body(x, y)) {
                top = y;
                break;
            }
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    int curve = 0;  // how far in the corner's curve reaches
    for (int k = 1; k < h; ++k) {
        int across = 0, down = 0;  // where the plate starts k pixels in from each edge
        while (across < w && !body(left + across, top + k)) ++across;
        while (down < h && !body(left + k, top + down)) ++down;
        EXPECT_NEAR(across, down, 1.5) << k << " pixels in at " << named(GetParam());
        if (across == 0 && down == 0) break;
        curve = k;
    }
    EXPECT_GE(curve, 4) << "a rounded corner, not a square one, at " << named(GetParam());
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
