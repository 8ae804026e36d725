// Drawing, checked by its pixels on a software surface (no display): layers and orders, hidden
// objects, mirrored pictures, the camera's scale, the interface over the world, buttons' looks,
// texts and their alignment, Turkish letters, blending; then screenshots through the real program
// and its messages for bad arguments, and the window's events turned into pointer and key input.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"
#include "engine/render/geometry.h"
#include "engine/render/render_system.h"
#include "engine/render/surface.h"
#include "engine/render/text.h"
#include "engine/render/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/key_input.h"
#include "engine/ui/layout.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/overlay_slot.h"
#include "engine/ui/text.h"
#include "test_support.h"

using namespace testing_support;
using eng::Color;
using eng::Vec2;

namespace {

// At 32 pixels to a unit the view is 180 / 32 = 5.625 units wide and 10 high, so world points
// outside about 2.8 to either side and 5 up or down fall off the surface.
constexpr int kWidth = 180, kHeight = 320;
constexpr float kPixelsPerUnit = kHeight / 10.0f;  // the fixtures' camera shows 10 units of height
// Has to equal the colour the fixtures' camera clears to: tests expect it where nothing is drawn,
// and inkIn() counts whatever differs from it.
const Color kBackground{0.2f, 0.4f, 0.6f, 1};

std::string fixture(const std::string& name) {
    return fixtureFolder() + "/" + name;
}

std::string describe(Color c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return out.str();
}

// Alpha is left out of the comparison. The default tolerance of 0.03 is between 7 and 8 of the 255
// steps of a colour channel, room for the rounding of blending but not for a wrong colour.
bool near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// Writes a PNG of `width` by `height` whose left half is `left` and right half `right`.
void writePicture(const std::string& file, int width, int height, SDL_Color left, SDL_Color right) {
    // RGBA32 means the bytes lie as red, green, blue, alpha on any machine. The ASSERTs return
    // from this function alone; a caller goes on without the picture, with the failure recorded.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int x = 0; x < width; ++x) {
        // With an odd width the middle column belongs to the right half, since width / 2 rounds
        // down.
        const SDL_Color c = x < width / 2 ? left : right;
        SDL_Rect column{x, 0, 1, height};
        SDL_FillRect(s, &column, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// Writes a PNG of `side` by `side` pixels: blue, with a red square of `corner` pixels in each
// corner.
void writeCornersPicture(const std::string& file, int side, int corner) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    // Both loops take the near and the far position: for a side of 32 and corners of 8 these are 0
    // and 24, giving the four squares.
    for (int x : {0, side - corner})
        for (int y : {0, side - corner}) {
            SDL_Rect square{x, y, corner, corner};
            SDL_FillRect(s, &square, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// An asset folder with the fixtures' pictures: a white square, a red-then-blue picture and a
// blue one with red corners.
class PictureFolder {
public:
    // The pictures are made at run time in a temporary folder that lives as long as this object,
    // so whoever loads from path() must not outlast it. Scenes and tests name them without the
    // ending, as in "Sprites/RenderWhite".
    PictureFolder() {
        std::filesystem::create_directories(dir_.file("Sprites"));
        writePicture(dir_.file("Sprites/RenderWhite.png"), 8, 8, {255, 255, 255, 255},
                     {255, 255, 255, 255});
        writePicture(dir_.file("Sprites/RenderHalves.png"), 64, 32, {255, 0, 0, 255},
                     {0, 0, 255, 255});
        writeCornersPicture(dir_.file("Sprites/RenderCorners.png"), 32, 8);
    }
    std::string path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
};

// A fixture scene drawn into a software surface by the engine's own drawing step.
class Drawn {
public:
    // Sets up the whole path from scene to pixels and draws one frame, so pixels can be read as
    // soon as the object exists. The screen size and the drawing system are in place before the
    // scene loads, so that first frame already uses both. EXPECT is used because an ASSERT returns
    // from its function, which does not compile in a constructor.
    explicit Drawn(const std::string& scene, int width = kWidth, int height = kHeight)
        : target_(width, height) {
        EXPECT_TRUE(target_.ok()) << target_.error();
        engine_ = makeEngine(pictures_.path());
        engine_->setScreenSize(width, height);
        engine_->addSystem(std::make_unique<eng::RenderSystem>(*engine_, target_.renderer()));
        engine_->loadSceneFile(fixture(scene));
        draw();
    }
    // Runs a whole engine frame of kFrame seconds with drawing on, so game time moves too. A
    // change made to an object shows in pixel() after the next call, not before.
    void draw() { engine_->frame(kFrame, true); }
    eng::Engine& engine() { return *engine_; }
    // Finds the first object of that name in the engine's own order; later ones of the same name
    // are passed over.
    eng::GameObject& object(const std::string& name) {
        eng::GameObject* o = nullptr;
        engine_->forEachObject([&](eng::GameObject& each) {
            if (!o && each.name() == name) o = &each;
        });
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Color pixel(int x, int y) const { return target_.pixel(x, y); }
    // The pixel under a world point, with the fixtures' camera (orthographic size 5 at the origin).
    Color world(float x, float y) const {
        // World y grows upwards and pixel rows grow downwards, hence the minus. The point (0, 3.5)
        // gives column 90 and row 160 - 112 = 48. The constants are the default size, so this does
        // not hold for a Drawn made with another width or height.
        return pixel(static_cast<int>(std::floor(kWidth / 2.0f + x * kPixelsPerUnit)),
                     static_cast<int>(std::floor(kHeight / 2.0f - y * kPixelsPerUnit)));
    }
    // The columns of row `y` brighter than half, first and last; {-1, -1} when none are.
    std::pair<int, int> brightRun(int y) const {
        // Looks at the red channel alone and reports the outermost bright columns; a gap between
        // them goes unnoticed.
        int first = -1, last = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (pixel(x, y).r > 0.5f) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }

private:
    // Members are destroyed in reverse order: the engine first, then the surface it draws on, and
    // the picture folder last.
    PictureFolder pictures_;
    eng::SurfaceTarget target_;  // before the engine: its drawing uses the target to the end
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace

// --- the world ---------------------------------------------------------------------------------

struct WorldPixelCase {
    const char* what;
    Vec2 at;  // world units
    Color expected;
};

TEST(RenderWorld, DrawsEachPointAsLayersOrdersAndSceneOrderSay) {
    // Most overlaps come as two rows: one point where both sprites lie, and one where the lower
    // sprite lies alone. The second shows that the covered sprite was drawn at all, without which
    // the first would prove little.
    const WorldPixelCase cases[] = {
        {"a later layer covers a higher order", {0, 3.5f}, {1, 0, 0, 1}},
        {"the lower layer shows where it is alone", {1.4f, 3.5f}, {0, 1, 0, 1}},
        {"a higher order covers a lower one listed later", {0, 2}, {0, 0, 1, 1}},
        {"the lower order shows where it is alone", {1.2f, 2}, {1, 1, 0, 1}},
        {"of equal layer and order the later in the scene is on top", {0, 0.5f}, {1, 0.5f, 0, 1}},
        {"the earlier one shows where it is alone", {-1.2f, 0.5f}, {0, 1, 1, 1}},
        {"background where nothing is", {-2.5f, -4.5f}, kBackground},
        {"a hidden object is not drawn", {-1.5f, -1}, kBackground},
        {"a switched-off sprite is not drawn", {0, -1}, kBackground},
        {"the child of a hidden object is not drawn", {1.5f, -1}, kBackground},
        {"an upright picture: red on the left", {-1.8f, -2.5f}, {1, 0, 0, 1}},
        {"an upright picture: blue on the right", {-1.2f, -2.5f}, {0, 0, 1, 1}},
        {"flipX: blue on the left", {-0.3f, -2.5f}, {0, 0, 1, 1}},
        {"flipX: red on the right", {0.3f, -2.5f}, {1, 0, 0, 1}},
        {"a negative scale mirrors: blue on the left", {1.2f, -2.5f}, {0, 0, 1, 1}},
        {"a negative scale mirrors: red on the right", {1.8f, -2.5f}, {1, 0, 0, 1}},
    };
    // One drawing serves all the rows, since none of them changes the scene.
    Drawn drawn("render_world.json");
    for (const auto& c : cases) {
        const Color got = drawn.world(c.at.x, c.at.y);
        EXPECT_TRUE(near(got, c.expected))
            << c.what << ": got " << describe(got) << ", expected " << describe(c.expected);
    }
}

struct CameraCase {
    // Half the height of the view in world units: a size of 5 shows 10 units over the surface's
    // 320 rows, 32 pixels to a unit.
    float orthographicSize;
    float cameraX;
    int width;   // pixels across the unit square
    int centre;  // its middle column
};

TEST(RenderWorld, TheCameraDecidesHowManyPixelsAUnitTakesAndWhereItSits) {
    // The width follows from 320 / (2 * size): 32, 64 and 16 pixels for sizes 5, 2.5 and 10. The
    // centre is 90 minus the camera's x times the pixels in a unit: 90 - 1 * 32 = 58, and 90 + 0.5
    // * 32 = 106.
    const CameraCase cases[] = {
        {5, 0, 32, 90},      {2.5f, 0, 64, 90},
        {10, 0, 16, 90},     {5, 1, 32, 58},  // the camera moved right: the world moves left
        {5, -0.5f, 32, 106},
    };
    Drawn drawn("render_scale.json");
    for (const auto& c : cases) {
        // The same scene is used for all rows, so each row sets both the size and the position;
        // anything left out would carry over from the row before.
        eng::GameObject& camera = drawn.object("Main Camera");
        camera.getComponent<eng::Camera>()->orthographicSize = c.orthographicSize;
        camera.setPosition({c.cameraX, 0, -10});
        drawn.draw();
        const auto [first, last] = drawn.brightRun(kHeight / 2);
        SCOPED_TRACE("orthographicSize " + std::to_string(c.orthographicSize) + ", camera x " +
                     std::to_string(c.cameraX));
        // Both ends of the run are included, hence the + 1. Columns 74 to 105 are 32 wide with
        // their centre at (74 + 105 + 1) / 2 = 90. A pixel of tolerance allows for how the
        // square's edges round.
        EXPECT_NEAR(last - first + 1, c.width, 1);
        EXPECT_NEAR((first + last + 1) / 2.0, c.centre, 1);
    }
}

TEST(RenderWorld, DrawingAndTheCameraAgreeOnWhereAWorldPointIs) {
    // Pointers are mapped to the world through Camera::screenToWorld; drawing must use the same
    // map.
    Drawn drawn("render_scale.json");
    eng::GameObject& object = drawn.object("Main Camera");
    auto* camera = object.getComponent<eng::Camera>();
    // The views cover a centred camera, a shifted one, and one both shifted and turned by 30
    // degrees. Apart from the origin the points have unlike x and y, so swapped or mirrored axes
    // would show.
    const struct {
        eng::Vec3 position;
        float rotation;
        float size;
    } views[] = {{{0, 0, -10}, 0, 5}, {{1.5f, -2, -10}, 0, 3}, {{-1, 4, -10}, 30, 7}};
    const Vec2 points[] = {{0, 0}, {2, 1}, {-3.5f, 4}};
    for (const auto& v : views) {
        object.setPosition(v.position);
        object.setRotation(v.rotation);
        camera->orthographicSize = v.size;
        // Compares the two maps as numbers and draws no new frame: the one the drawing step uses
        // against the camera's own. If they drifted apart, a press would land beside the thing
        // seen under it.
        const eng::Affine2 map = eng::worldToPixels(*camera, {kWidth, kHeight});
        for (const Vec2 p : points) {
            const Vec2 drawnAt = map.apply(p);
            const Vec2 expected = camera->worldToScreen({p.x, p.y, 0});
            EXPECT_NEAR(drawnAt.x, expected.x, 1e-3) << "rotation " << v.rotation;
            EXPECT_NEAR(drawnAt.y, expected.y, 1e-3) << "rotation " << v.rotation;
        }
    }
}

TEST(RenderWorld, WithoutAMainCameraOnlyTheInterfaceIsDrawn) {
    Drawn drawn("render_world.json");
    // With its object inactive the camera no longer counts, and the surface comes out black
    // instead of in the camera's background colour. The point checked next is covered by a red
    // sprite while the camera is on.
    drawn.object("Main Camera").setActive(false);
    drawn.draw();
    EXPECT_TRUE(near(drawn.world(0, 3.5f), {0, 0, 0, 1})) << "the sprites are not drawn";
    EXPECT_TRUE(near(drawn.pixel(128, 48), {0.5f, 0, 0.5f, 1})) << "the interface still is";
}

TEST(RenderWorld, StillPartsCoveringTheScreenAreDrawnOnceAndLookTheSame) {
    // A see-through backdrop over the whole view, below the fixture's sprites.
    auto withBackdrop = [](Drawn& drawn) {
        // At 12 by 12 units it covers the 5.625 by 10 view, and still does after the move by 0.5
        // later on. Its opacity of 0.6 matters: a kept picture blended twice, or over the wrong
        // colours, would come out visibly different.
        eng::GameObject* o = drawn.engine().createObject("Backdrop");
        auto* s = o->addComponent<eng::SpriteRenderer>();
        s->setSprite(drawn.engine().resources().load<eng::Sprite>("Sprites/RenderHalves"));
        s->setSize({12, 12});
        s->setColor({1, 1, 1, 0.6f});
        s->setSortingLayer(eng::SortingLayer::Background);
        return o;
    };
    // Takes all 180 * 320 = 57600 pixels. The copies are compared exactly, without the tolerance
    // of near(), because keeping a part must not change the picture at all.
    auto frame = [](const Drawn& drawn) {
        std::vector<Color> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(drawn.pixel(x, y));
        return pixels;
    };
    Drawn kept("render_world.json");
    eng::GameObject* backdrop = withBackdrop(kept);
    auto* render = kept.engine().system<eng::RenderSystem>();
    // The constructor's frame had no backdrop yet. The first of these two draws shows it for the
    // first time and the second finds it unchanged, which is when it can be kept.
    kept.draw();
    kept.draw();
    EXPECT_GT(render->keptStillBatches(), 0u)
        << "still since the last frame, and more than a screen";
    Drawn fresh("render_world.json");
    withBackdrop(fresh);
    // A single draw since the backdrop was added, so there is no earlier frame with the same
    // content to keep from. This is the plainly drawn picture the kept one is compared with.
    fresh.draw();
    EXPECT_EQ(fresh.engine().system<eng::RenderSystem>()->keptStillBatches(), 0u)
        << "a first frame keeps nothing";
    EXPECT_TRUE(frame(kept) == frame(fresh)) << "the kept picture shows what drawing it shows";

    // A change in the still part is drawn at once, and kept again from the next frame on.
    backdrop->setPosition({0.5f, 0, 0});
    // The kept picture shows the backdrop in its old place, so this frame must not use it: no
    // batches kept, and the same pixels as a scene where the backdrop was moved before its first
    // drawing.
    kept.draw();
    EXPECT_EQ(render->keptStillBatches(), 0u);
    Drawn moved("render_world.json");
    withBackdrop(moved)->setPosition({0.5f, 0, 0});
    moved.draw();
    EXPECT_TRUE(frame(kept) == frame(moved)) << "moved";
    // Nothing moved since the last frame, so keeping starts again, now with the new picture.
    kept.draw();
    EXPECT_GT(render->keptStillBatches(), 0u);
    EXPECT_TRUE(frame(kept) == frame(moved)) << "moved, then kept";

    Drawn small("render_world.json");
    // The second frame of an unchanged scene, counting the constructor's. Stillness alone is
    // therefore not enough for a part to be kept; the area it covers decides too.
    small.draw();
    EXPECT_EQ(small.engine().system<eng::RenderSystem>()->keptStillBatches(), 0u)
        << "sprites covering less than the screen are cheaper drawn than the picture copied";
}

TEST(RenderWorld, SpritesOfOnePictureGoOutInOneCallUnlessAnotherPictureLiesBetween) {
    Drawn drawn("render_scale.json");
    auto* render = drawn.engine().system<eng::RenderSystem>();
    // The fixture's own white sprite is the one call counted here. The sprites added below share
    // its order, so they are drawn after it in the order they are made.
    EXPECT_EQ(render->lastDrawCalls(), 1);
    auto addSprite = [&](const std::string& picture, int order) {
        eng::GameObject* o = drawn.engine().createObject("Extra");
        auto* s = o->addComponent<eng::SpriteRenderer>();
        s->setSprite(drawn.engine().resources().load<eng::Sprite>(picture));
        s->setSortingOrder(order);
    };
    addSprite("Sprites/RenderWhite", 0);
    addSprite("Sprites/RenderWhite", 0);
    drawn.draw();
    EXPECT_EQ(render->lastDrawCalls(), 1) << "three sprites of one picture, one after another";
    addSprite("Sprites/RenderHalves", 0);
    addSprite("Sprites/RenderWhite", 0);
    drawn.draw();
    // The last white sprite cannot join the first three: drawing it with them would put it under
    // the halves picture made before it. The calls are three whites, one halves, one white.
    EXPECT_EQ(render->lastDrawCalls(), 3) << "white, halves, white";
}

// --- blending ----------------------------------------------------------------------------------

TEST(RenderGeometry, BlendsNormallyOrAdditively) {
    // Normal mixes by alpha: half green over red leaves 0.5 of each. Additive keeps what is below
    // and adds the colour times its alpha: red plus half of blue is (1, 0, 0.5).
    const struct {
        eng::BlendMode blend;
        Color over;
        Color expected;  // over a red square
    } cases[] = {
        {eng::BlendMode::Normal, {0, 1, 0, 1}, {0, 1, 0, 1}},
        {eng::BlendMode::Normal, {0, 1, 0, 0.5f}, {0.5f, 0.5f, 0, 1}},
        {eng::BlendMode::Additive, {0, 1, 0, 1}, {1, 1, 0, 1}},
        {eng::BlendMode::Additive, {0, 0, 1, 0.5f}, {1, 0, 0.5f, 1}},
    };
    for (const auto& c : cases) {
        eng::SurfaceTarget target(8, 8);
        eng::GeometryQueue queue(target.renderer());
        // The corners are in pixels and cover the whole 8 by 8 target, so the middle pixel read
        // below lies well away from any edge.
        const Vec2 square[4] = {{0, 8}, {8, 8}, {8, 0}, {0, 0}};
        eng::DrawBatch red, over;
        red.addQuad(square, {1, 0, 0, 1});
        over.blend = c.blend;
        over.addQuad(square, c.over);
        // Red goes in first because batches are drawn in the order they were added. The pixel is
        // read after flush(), which sends out whatever the queue still holds.
        queue.add(red, {}, nullptr);
        queue.add(over, {}, nullptr);
        queue.flush();
        const Color got = target.pixel(4, 4);
        EXPECT_TRUE(near(got, c.expected, 0.02f)) << "got " << describe(got);
    }
}

TEST(RenderGeometry, SkipsABatchWhoseIndicesLeaveItsVertices) {
    eng::SurfaceTarget target(8, 8);
    eng::GeometryQueue queue(target.renderer());
    const Vec2 square[4] = {{0, 8}, {8, 8}, {8, 0}, {0, 0}};
    eng::DrawBatch broken;
    broken.addQuad(square, {1, 1, 1, 1});
    // The quad has four vertices, so valid indices run from 0 to 3. One bad index drops the whole
    // batch, the intact triangle included: no draw call goes out and the target stays black.
    broken.indices.back() = 9;
    queue.add(broken, {}, nullptr);
    queue.flush();
    EXPECT_EQ(queue.drawCalls(), 0);
    EXPECT_TRUE(near(target.pixel(4, 4), {0, 0, 0, 1}));
}

// --- the interface -----------------------------------------------------------------------------

TEST(RenderInterface, ImagesLieOverTheWorldAndHiddenOnesAreNotDrawn) {
    Drawn drawn("render_world.json");
    // Column 128 of row 48 is the world point (1.19, 3.5), on the part of the green sprite that
    // the red one leaves free, so image and sprite really do overlap here.
    EXPECT_TRUE(near(drawn.pixel(128, 48), {0.5f, 0, 0.5f, 1}))
        << "the image covers the green sprite";
    EXPECT_TRUE(near(drawn.pixel(116, 48), {0, 1, 0, 1})) << "beside it the sprite shows";
    EXPECT_TRUE(near(drawn.pixel(150, 160), kBackground)) << "a hidden image";
    EXPECT_TRUE(near(drawn.pixel(84, 128), {1, 0, 0, 1}))
        << "an image shows its sprite: red on the left";
    EXPECT_TRUE(near(drawn.pixel(96, 128), {0, 0, 1, 1})) << "and blue on the right";
    // Switching off the canvas component is enough; its object stays active. The same pixel then
    // shows the sprite that the image covered.
    drawn.object("Canvas").getComponent<eng::Canvas>()->setEnabled(false);
    drawn.draw();
    EXPECT_TRUE(near(drawn.pixel(128, 48), {0, 1, 0, 1})) << "a switched-off canvas shows nothing";
}

TEST(RenderInterface, AMaskShowsWhatLiesBelowItOnlyInsideItsBox) {
    Drawn drawn("render_world.json");
    // The mask's box spans pixels 20 to 40 across; its child's image, 0 to 60.
    EXPECT_TRUE(near(drawn.pixel(30, 60), {0, 1, 0, 1})) << "inside the mask";
    EXPECT_TRUE(near(drawn.pixel(12, 60), kBackground)) << "cut off over the background";
    EXPECT_TRUE(near(drawn.pixel(48, 60), {1, 0, 0, 1})) << "cut off over the world's sprite";
    // Column 90 is halfway between the red and the blue sample of the picture, at 84 and 96, so
    // which half it falls in is a matter of rounding. Either colour shows that the image is there,
    // past the mask's right edge.
    EXPECT_TRUE(near(drawn.pixel(90, 128), {1, 0, 0, 1}) ||
                near(drawn.pixel(90, 128), {0, 0, 1, 1}))
        << "objects after the mask are not cut";
    // The pixel at column 12 was background while the mask cut the child's image. Reading it again
    // shows that the mask had hidden it, not that the image was too small.
    drawn.object("Masked").getComponent<eng::Mask>()->setEnabled(false);
    drawn.draw();
    EXPECT_TRUE(near(drawn.pixel(12, 60), {0, 1, 0, 1}))
        << "a switched-off mask lets all of it show";
}

TEST(RenderInterface, TheOverlayLayerShowsAboveAPanelsDimmerAndUnderItsButtons) {
    Drawn drawn("render_overlay.json");
    // The dimmer is half-opaque black, so a colour under it comes out at half strength. That is
    // how the checks tell what lies under it from what lies over it.
    const Color red{1, 0, 0, 1}, dimRed{0.5f, 0, 0, 1}, dimGreen{0, 0.5f, 0, 1};
    EXPECT_TRUE(near(drawn.pixel(90, 100), {0, 0, 1, 1})) << "the panel's button over the overlay";
    EXPECT_TRUE(near(drawn.pixel(65, 70), red)) << "the overlay at full strength over the dimmer";
    EXPECT_TRUE(near(drawn.pixel(35, 40), dimGreen)) << "the rest of the world under the dimmer";
    // Without an active slot in the panel the overlay goes back to its place right above the
    // world, which puts it beneath the dimmer: red falls to 0.5.
    drawn.object("Panel").getComponent<eng::OverlaySlot>()->setEnabled(false);
    drawn.draw();
    EXPECT_TRUE(near(drawn.pixel(65, 70), dimRed)) << "without a slot: over the world, under all";
    // With the panel inactive its dimmer is gone too, so both samples return to full strength.
    drawn.object("Panel").setActive(false);
    drawn.draw();
    EXPECT_TRUE(near(drawn.pixel(65, 70), red)) << "no panel: over the rest of the world";
    EXPECT_TRUE(near(drawn.pixel(35, 40), {0, 1, 0, 1}));
}

TEST(RenderInterface, ARadialFillShowsItsShareClockwiseFromTheTop) {
    Drawn drawn("render_overlay.json");
    // The panel's dimmer would darken the dial's yellow and fail the colour checks, so it is
    // switched off first.
    drawn.object("Panel").setActive(false);
    auto& dial = *drawn.object("Dial").getComponent<eng::Image>();
    // The dial's box: 64 pixels square round (90, 232); one sample in each quarter.
    const struct {
        float amount;
        bool topRight, bottomRight, bottomLeft, topLeft;
    } cases[] = {{0.25f, true, false, false, false},
                 {0.5f, true, true, false, false},
                 {0.75f, true, true, true, false},
                 {1.0f, true, true, true, true},
                 {0.0f, false, false, false, false}};
    const Color yellow{1, 1, 0, 1};
    for (const auto& c : cases) {
        // Sets the share on the same dial each time and draws again. The samples lie 20 pixels
        // across and 20 up or down from the centre, in the middle of their quarters, while the
        // tested shares end on the borders between quarters, so smoothing along the fill's edge
        // cannot reach them.
        dial.fillAmount = c.amount;
        drawn.draw();
        EXPECT_EQ(near(drawn.pixel(110, 212), yellow), c.topRight) << c.amount;
        EXPECT_EQ(near(drawn.pixel(110, 252), yellow), c.bottomRight) << c.amount;
        EXPECT_EQ(near(drawn.pixel(70, 252), yellow), c.bottomLeft) << c.amount;
        EXPECT_EQ(near(drawn.pixel(70, 212), yellow), c.topLeft) << c.amount;
    }
}

// How many red pixels a line of the drawn frame starts with, from (x, y) stepping by (dx, dy).
int redRun(const Drawn& drawn, int x, int y, int dx, int dy) {
    // Gives 0 when the starting pixel is not red, so a start outside the corner fails the length
    // check instead of measuring something else.
    int n = 0;
    while (near(drawn.pixel(x + n * dx, y + n * dy), {1, 0, 0, 1})) ++n;
    return n;
}

TEST(RenderInterface, ASlicedImageKeepsItsCornersAtTheirSizeOnEveryShapeOfBox) {
    // The canvas counts in pixels; the picture's corners are 8 of its 32 pixels, and the border
    // holds them.
    Drawn drawn("render_sliced.json");
    // Lines start on the box's outermost pixel and run two pixels in from the neighbouring side,
    // well within the red corner. The wide box is 160 by 40 from (10, 10), so its right column is
    // 169 and its bottom row 49. The narrow box scales its corners by 10 / (8 + 8) = 0.625, and 8
    // * 0.625 = 5.
    const struct {
        const char* what;
        int x, y, dx, dy;  // a pixel just inside the box and the way in from it
        int corner;        // red pixels before the blue edge
        int tolerance;
    } cases[] = {
        {"a wide box, from its top left across", 10, 12, 1, 0, 8, 1},
        {"from its top right across", 169, 12, -1, 0, 8, 1},
        {"from its top left down", 12, 10, 0, 1, 8, 1},
        {"from its bottom left up", 12, 49, 0, -1, 8, 1},
        // Half a picture pixel to a box unit: corners twice as large, on a tall box alike.
        {"a tall box, across", 10, 62, 1, 0, 16, 1},
        {"down", 12, 60, 0, 1, 16, 1},
        // 10 wide cannot hold two corners of 8: all four shrink alike, to 5, down the side too.
        {"a box too narrow, down", 61, 60, 0, 1, 5, 1},
        // Without a border the picture stretches: 8 of 32 pixels over 160 is 40, over 40 is 10
        // (smoothed over a few pixels as it is magnified).
        {"a stretched picture, across", 10, 232, 1, 0, 40, 3},
        {"down", 12, 230, 0, 1, 10, 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(redRun(drawn, c.x, c.y, c.dx, c.dy), c.corner, c.tolerance) << c.what;
    // Columns 10 to 169 have their middle near 90, far from the red corners at both ends, so blue
    // here means the edge was stretched and not the corners.
    EXPECT_TRUE(near(drawn.pixel(90, 12), {0, 0, 1, 1})) << "the edge between the corners";
    EXPECT_TRUE(near(drawn.pixel(90, 30), {0, 0, 1, 1})) << "the middle";
}

TEST(RenderInterface, AButtonShowsWhetherItIsPressedOrNotInteractable) {
    const struct {
        const char* what;
        bool interactable;
        bool held;
        Color expected;
    } cases[] = {
        {"at rest", true, false, {1, 1, 1, 1}},
        {"held down", true, true, {0.8f, 0.8f, 0.8f, 1}},
        {"not interactable: half see-through", false, false, {0.6f, 0.7f, 0.8f, 1}},
    };
    for (const auto& c : cases) {
        // A fresh scene for each row, so a pointer held down in one cannot still be holding the
        // button in the next.
        Drawn drawn("render_world.json");
        eng::GameObject& pressable = drawn.object("Pressable");
        pressable.getComponent<eng::Button>()->interactable = c.interactable;
        const Vec2 centre = eng::screenRect(pressable).center();
        // The press is queued before the frame that draw() runs, so that frame takes it in and
        // then draws the button as held. No up follows, which keeps it held while the pixel is
        // read.
        if (c.held) eng::pointerInput(drawn.engine()).down(centre);
        drawn.draw();
        const Color got = drawn.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
        EXPECT_TRUE(near(got, c.expected)) << c.what << ": got " << describe(got);
    }
}

namespace {
// The bounding box of the pixels in `box` (screen pixels) that differ from the background.
struct Ink {
    // The edges start beyond any real pixel, left and top high, right and bottom at -1, so the
    // first pixel found sets all four. While count is 0 they mean nothing, so callers check count
    // before using them.
    int count = 0;
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
Ink inkIn(const Drawn& drawn, const eng::Rect& box) {
    Ink ink;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            // The wide tolerance leaves out the faintest pixels of the letters' smoothed edges.
            // Anything else that differs counts, not letters alone, so the box has to lie over
            // plain background.
            if (near(drawn.pixel(x, y), kBackground, 0.1f)) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}
}  // namespace

TEST(RenderInterface, TextIsDrawnInsideItsBoxWhereItsAlignmentSays) {
    const struct {
        eng::TextAlignment alignment;
        const char* name;
    } cases[] = {{eng::TextAlignment::Left, "left"},
                 {eng::TextAlignment::Center, "center"},
                 {eng::TextAlignment::Right, "right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawn drawn("render_world.json");
        eng::GameObject& label = drawn.object("Label");
        label.getComponent<eng::Text>()->setAlignment(c.alignment);
        drawn.draw();
        const eng::Rect box = eng::screenRect(label);
        const Ink ink = inkIn(drawn, box);
        ASSERT_GT(ink.count, 100) << "the letters leave marks";
        // Nothing spills out of the box: the rows above and below it are background.
        const Ink above = inkIn(drawn, {box.x, box.y - 6, box.width, 5});
        const Ink below = inkIn(drawn, {box.x, box.y + box.height + 1, box.width, 5});
        EXPECT_EQ(above.count + below.count, 0);
        // The bottom row is included in the ink, so + 1 gives its lower edge, and the mean of the
        // two edges is the true middle. The same holds for the right column below.
        const float inkMiddleY = (ink.top + ink.bottom + 1) / 2.0f;
        EXPECT_NEAR(inkMiddleY, box.center().y, 4) << "centred vertically";
        const float slack = 4;  // letters' side bearings
        // For each alignment one place on the letters has to meet one place on the box: left edge
        // to left edge, right to right, middle to middle. The other side is left free, since it
        // depends on the width of the text.
        float edge = 0, expected = 0;
        switch (c.alignment) {
            case eng::TextAlignment::Left:
                edge = static_cast<float>(ink.left), expected = box.x;
                break;
            case eng::TextAlignment::Right:
                edge = static_cast<float>(ink.right + 1), expected = box.x + box.width;
                break;
            case eng::TextAlignment::Center:
                edge = (ink.left + ink.right + 1) / 2.0f, expected = box.center().x;
                break;
        }
        EXPECT_NEAR(edge, expected, slack);
    }
}

TEST(RenderInterface, TheFontSizeFollowsTheCanvasScale) {
    // The same label on a screen twice as large in both directions: letters twice as tall.
    Drawn small("render_world.json");
    Drawn large("render_world.json", 2 * kWidth, 2 * kHeight);
    const Ink a = inkIn(small, eng::screenRect(small.object("Label")));
    const Ink b = inkIn(large, eng::screenRect(large.object("Label")));
    ASSERT_GT(a.count, 0);
    // Hinting rounds each size to whole pixels differently: a tenth either way.
    const double tallRatio = double(b.bottom - b.top + 1) / (a.bottom - a.top + 1);
    const double wideRatio = double(b.right - b.left + 1) / (a.right - a.left + 1);
    EXPECT_NEAR(tallRatio, 2.0, 0.2);
    EXPECT_NEAR(wideRatio, 2.0, 0.2);
}

TEST(RenderInterface, TextTakesItsColour) {
    Drawn drawn("render_world.json");
    eng::GameObject& label = drawn.object("Label");
    label.getComponent<eng::Text>()->setColor({1, 0, 0, 1});
    drawn.draw();
    const eng::Rect box = eng::screenRect(label);
    // Counts pixels that are fully the text's colour. The tight tolerance leaves out the edges,
    // where red is mixed with the background, so the check does not rest on a tint.
    int reddest = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
            if (near(drawn.pixel(x, y), {1, 0, 0, 1}, 0.05f)) ++reddest;
    EXPECT_GT(reddest, 20) << "the letters' inside is the text's colour";
}

TEST(RenderInterface, AnOutlineDrawsTheLettersAgainUnderThemInItsColour) {
    Drawn drawn("render_world.json");
    eng::GameObject& label = drawn.object("Label");
    const eng::Rect box = eng::screenRect(label);
    // Counted afresh after each draw: none before the outline, many with it, none once it is
    // switched off. The first zero matters, since red already in the box would spoil the later
    // counts.
    auto redPixels = [&] {
        int count = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
                if (near(drawn.pixel(x, y), {1, 0, 0, 1}, 0.1f)) ++count;
        return count;
    };
    const int whiteBefore = inkIn(drawn, box).count;
    EXPECT_EQ(redPixels(), 0);
    auto* outline = label.addComponent<eng::Outline>();
    outline->setEffectColor({1, 0, 0, 1});
    // The distance is in canvas units, six to a pixel here, so the 12 moves the copies by 2
    // pixels. That is far enough for red to stick out from under the white letters.
    outline->setEffectDistance({12, -12});  // two pixels on this screen
    drawn.draw();
    EXPECT_GT(redPixels(), 50) << "a red rim around the white letters";
    EXPECT_GT(inkIn(drawn, box).count, whiteBefore) << "the rim widens the letters' marks";
    outline->setEnabled(false);
    drawn.draw();
    EXPECT_EQ(redPixels(), 0) << "a switched-off outline draws nothing";
}

// --- fonts and texts ---------------------------------------------------------------------------

TEST(RenderText, TheBundledFontHasEveryTurkishLetter) {
    // The cache needs a renderer to make textures for. Nothing is drawn on the target, so its size
    // does not matter.
    eng::SurfaceTarget target(4, 4);
    eng::TextCache texts(target.renderer());
    const std::string file =
        eng::Resources({eng::defaultAssetFolder()}).locate("Fonts/Comfortaa-Bold", ".ttf");
    // locate() gives an empty string when there is no such file, which would otherwise surface
    // below as a font that does not open.
    ASSERT_FALSE(file.empty());
    TTF_Font* font = texts.font(file, 24);
    ASSERT_NE(font, nullptr);
    // Each letter stands beside its code point: the text goes through the cache as a string would
    // in the game, the code asks the font directly. The width check alone would not do, since a
    // font commonly draws a box for a letter it lacks.
    const struct {
        const char* letter;
        Uint32 code;
    } letters[] = {{"Ç", 0x00C7}, {"Ö", 0x00D6}, {"Ü", 0x00DC}, {"ö", 0x00F6}, {"ü", 0x00FC},
                   {"Ş", 0x015E}, {"ş", 0x015F}, {"İ", 0x0130}, {"ı", 0x0131}, {"I", 0x0049},
                   {"Ğ", 0x011E}, {"ğ", 0x011F}, {"ç", 0x00E7}};
    for (const auto& l : letters) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, l.code)) << l.letter;
        // And each renders to something visible on its own.
        const eng::TextTexture* t = texts.get(l.letter, file, 24, 0, eng::TextAlignment::Center);
        ASSERT_NE(t, nullptr) << l.letter;
        EXPECT_GT(t->width, 0) << l.letter;
    }
}

TEST(RenderText, AStringIsRenderedOnceWhileItIsShownAndDroppedWhenNoLonger) {
    eng::SurfaceTarget target(4, 4);
    eng::TextCache texts(target.renderer());
    const std::string file =
        eng::Resources({eng::defaultAssetFolder()}).locate("Fonts/Comfortaa-Bold", ".ttf");
    const eng::TextTexture* first = texts.get("Level 12", file, 30, 0, eng::TextAlignment::Center);
    ASSERT_NE(first, nullptr);
    // Asking for the string in each frame keeps it alive well past kKeepFrames. Getting the same
    // pointer back shows that it was not rendered again.
    for (int frame = 0; frame < 3 * eng::TextCache::kKeepFrames; ++frame) {
        EXPECT_EQ(texts.get("Level 12", file, 30, 0, eng::TextAlignment::Center), first);
        texts.endFrame();
    }
    EXPECT_EQ(texts.size(), 1u);
    texts.get("Level 13", file, 30, 0, eng::TextAlignment::Center);
    EXPECT_EQ(texts.size(), 2u) << "another string, another texture";
    // Only "Level 13" is asked for here, so "Level 12" goes unused for kKeepFrames frames in a row
    // and its texture is dropped. The pointer in first must not be used after this.
    for (int frame = 0; frame < eng::TextCache::kKeepFrames; ++frame) {
        texts.get("Level 13", file, 30, 0, eng::TextAlignment::Center);
        texts.endFrame();
    }
    EXPECT_EQ(texts.size(), 1u) << "the string no longer shown is dropped";
    // An empty string has nothing to render and gives no texture, so whoever calls get() has to be
    // ready for null.
    EXPECT_EQ(texts.get("", file, 30, 0, eng::TextAlignment::Center), nullptr);
}

TEST(RenderText, AMissingFontDrawsNoTextAndNoCrash) {
    Drawn drawn("render_world.json");
    eng::GameObject& label = drawn.object("Label");
    // The name is wrong while the text itself stays, so the missing ink is due to the font. The
    // frame has to complete as usual, or the pixels could not be read.
    label.getComponent<eng::Text>()->setFont("Fonts/NoSuchFont");
    drawn.draw();
    EXPECT_EQ(inkIn(drawn, eng::screenRect(label)).count, 0);
}

// --- screenshots through the program -----------------------------------------------------------

TEST(RenderScreenshot, WritesThePngOfTheDrawnFrameAtTheAskedSize) {
    const struct {
        const char* size;  // --size, or empty for the default
        int width, height;
    } cases[] = {{"180x320", 180, 320}, {"", 1080, 1920}};
    PictureFolder pictures;
    for (const auto& c : cases) {
        const std::string shot = pictures.file(std::string("shot_") + c.size + ".png");
        // An empty size leaves the option out altogether, so the second row tests the program's
        // default of 1080 by 1920.
        const std::string size = *c.size ? std::string(" --size ") + c.size : std::string();
        const ProgramRun run =
            runGame("--headless --scene-file " + fixture("render_world.json") + " --assets " +
                    pictures.path() + size + " --seconds 0.5 --screenshot " + shot + " --at 0.2");
        ASSERT_EQ(run.status, 0) << run.errors;
        SDL_Surface* png = IMG_Load(shot.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, c.width);
        EXPECT_EQ(png->h, c.height);
        // The world point (0, 3.5), where the red sprite lies over the green one.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
        // The view is 10 units high with the origin in the middle, so 3.5 units up is 0.5 - 0.35 =
        // 0.15 of the height from the top: row 48 of 320, row 288 of 1920.
        const int x = c.width / 2, y = static_cast<int>(c.height * (0.5f - 3.5f / 10));
        // Rows are stepped by pitch, the surface's own row length in bytes, which may be more than
        // 4 * width.
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x;
        EXPECT_GT(p[0], 240);
        EXPECT_LT(p[1], 15);
        EXPECT_LT(p[2], 15);
        EXPECT_EQ(p[3], 255) << "a screenshot is opaque";
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(png);
    }
}

TEST(RenderScreenshot, BadArgumentsExitWithOneMessage) {
    TempDir dir;
    PictureFolder pictures;
    // A folder whose name ends in .png passes a check of the ending, so that row gets as far as
    // the question of whether the path is a folder.
    std::filesystem::create_directories(dir.file("folder.png"));
    const std::string good = dir.file("shot.png");
    const std::string scene = " --headless --scene-file " + fixture("render_scale.json") +
                              " --assets " + pictures.path() + " --seconds 1";
    // Each row breaks one rule and names a word its message has to contain. The run lasts 1 s, so
    // 0.5 is a fine time and 5 comes after the end.
    const struct {
        std::string args;
        const char* mentions;
    } cases[] = {
        {scene + " --screenshot " + good, "--at"},
        {scene + " --at 0.5", "--screenshot"},
        {scene + " --screenshot " + dir.file("shot.jpg") + " --at 0.5", ".png"},
        {scene + " --screenshot " + dir.file("no/such/folder/shot.png") + " --at 0.5",
         "does not exist"},
        {scene + " --screenshot " + dir.file("folder.png") + " --at 0.5", "folder"},
        {scene + " --screenshot " + good + " --at -1", "--at"},
        {scene + " --screenshot " + good + " --at soon", "--at"},
        {scene + " --screenshot " + good + " --at 5", "after the end"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = runGame(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(lineCount(run.errors), 1) << run.errors;
        EXPECT_NE(run.errors.find(c.mentions), std::string::npos) << run.errors;
    }
    // Several rows name this file as their target, so its absence shows that a refused run leaves
    // no picture behind.
    EXPECT_FALSE(std::filesystem::exists(good));
}

TEST(RenderScreenshot, AFailingWriteExitsWithOneMessage) {
    // /proc exists but takes no new files, whoever runs the test.
    if (!std::filesystem::is_directory("/proc")) GTEST_SKIP() << "no /proc here";
    PictureFolder pictures;
    // The path ends in .png and its folder exists, so nothing is wrong with it until the write
    // itself fails. That late failure has to end like a bad argument does: one message and exit 2.
    const ProgramRun run =
        runGame("--headless --scene-file " + fixture("render_scale.json") + " --assets " +
                pictures.path() + " --seconds 1 --screenshot /proc/shot.png --at 0.5");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lineCount(run.errors), 1) << run.errors;
    EXPECT_NE(run.errors.find("/proc/shot.png"), std::string::npos) << run.errors;
}

// --- the window's events -----------------------------------------------------------------------

namespace {
// A zero in which stands for an ordinary mouse. SDL marks mouse events that it made out of touches
// with SDL_TOUCH_MOUSEID, and the tests pass that to build such doubles.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as shares of the window, from 0 to 1, unlike the mouse's points. The
// touch id tells a real touch device from SDL_MOUSE_TOUCHID, the mark on touches made out of the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A repeat is what the keyboard sends while a key stays down; SDL reports it as another key-down
// event with this flag set.
SDL_Event key(SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

struct Translated {
    eng::WindowEventTranslator translator;
    eng::PointerInput pointers;
    eng::KeyInput keys;
    eng::WindowRequests requests;
    // A window of 540 by 960 points drawn at 1080 by 1920 pixels (a high-DPI screen).
    Translated() { translator.setSizes({540, 960}, {1080, 1920}); }
    // Does what one poll of the window does: translates the events, hands the collected keys to
    // the key input and returns the pointer events. The keys are cleared so that a later call does
    // not press them again. The other requests, such as quit and resized, are left as they are for
    // the test to read.
    std::vector<eng::PointerEvent> feed(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& e : events) translator.handle(e, pointers, requests);
        for (eng::Key k : requests.keys) keys.press(k);
        requests.keys.clear();
        return pointers.take();
    }
};

bool same(const eng::PointerEvent& e, eng::PointerPhase phase, Vec2 at, int id) {
    return e.phase == phase && std::fabs(e.position.x - at.x) < 0.01f &&
           std::fabs(e.position.y - at.y) < 0.01f && e.pointerId == id;
}
}  // namespace

TEST(RenderWindowEvents, ATouchCountsOnceAsAFingerInDrawingPixels) {
    Translated t;
    const auto events =
        t.feed({finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
                mouseButton(SDL_MOUSEBUTTONDOWN, 135, 480, SDL_TOUCH_MOUSEID),
                finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), mouseMotion(270, 480, SDL_TOUCH_MOUSEID),
                finger(SDL_FINGERUP, 7, 0.5f, 0.75f),
                mouseButton(SDL_MOUSEBUTTONUP, 270, 720, SDL_TOUCH_MOUSEID)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(same(events[0], eng::PointerPhase::Down, {270, 960}, 0));
    EXPECT_TRUE(same(events[1], eng::PointerPhase::Move, {540, 960}, 0));
    EXPECT_TRUE(same(events[2], eng::PointerPhase::Up, {540, 1440}, 0));
}

TEST(RenderWindowEvents, TheMouseIsAPointerInDrawingPixelsAndTouchesEmulatedFromItAreIgnored) {
    Translated t;
    const auto events =
        t.feed({mouseMotion(10, 10),  // not held: no pointer
                mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200),
                finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID), mouseMotion(110, 210),
                mouseButton(SDL_MOUSEBUTTONUP, 120, 220), mouseMotion(130, 230)});
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(same(events[0], eng::PointerPhase::Down, {200, 400}, 0));
    EXPECT_TRUE(same(events[1], eng::PointerPhase::Move, {220, 420}, 0));
    EXPECT_TRUE(same(events[2], eng::PointerPhase::Up, {240, 440}, 0));
}

TEST(RenderWindowEvents, FingersDownTogetherHaveTheirOwnIdsAndFreedIdsAreReused) {
    Translated t;
    const auto events =
        t.feed({finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 200, 0.2f, 0.2f),
                finger(SDL_FINGERUP, 100, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 300, 0.3f, 0.3f),
                finger(SDL_FINGERUP, 555, 0.3f, 0.3f)});  // never went down
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[2].pointerId, 0);
    EXPECT_EQ(events[3].phase, eng::PointerPhase::Down);
    EXPECT_EQ(events[3].pointerId, 0) << "the first finger's id is free again";
}

TEST(RenderWindowEvents, SpaceAndEscapeArePressesOfTheFrameThatReadsThem) {
    Translated t;
    // One real press of Space, a repeat of it and a key the game does not use. The press waits in
    // the key input until readInput() starts the frame in which it counts.
    t.feed({key(SDLK_SPACE), key(SDLK_SPACE, true), key(SDLK_a)});
    EXPECT_FALSE(t.keys.pressedThisFrame(eng::Key::Space)) << "not before the input step";
    t.keys.readInput();
    EXPECT_TRUE(t.keys.pressedThisFrame(eng::Key::Space));
    EXPECT_FALSE(t.keys.pressedThisFrame(eng::Key::Escape));
    t.feed({key(SDLK_AC_BACK)});  // a phone's back key
    // Each readInput() replaces the last frame's presses with those gathered since, so Space ends
    // here as Escape, sent by the back key, begins.
    t.keys.readInput();
    EXPECT_FALSE(t.keys.pressedThisFrame(eng::Key::Space)) << "a press lasts one frame";
    EXPECT_TRUE(t.keys.pressedThisFrame(eng::Key::Escape));
    t.feed({key(SDLK_ESCAPE, true)});
    t.keys.readInput();
    EXPECT_FALSE(t.keys.pressedThisFrame(eng::Key::Escape))
        << "a held key's repeats are no presses";
}

TEST(RenderWindowEvents, EnterAndTheWindowLosingAttentionAreReported) {
    Translated t;
    t.feed({key(SDLK_RETURN)});
    t.keys.readInput();
    EXPECT_TRUE(t.keys.pressedThisFrame(eng::Key::Enter));
    t.feed({key(SDLK_KP_ENTER)});
    t.keys.readInput();
    EXPECT_TRUE(t.keys.pressedThisFrame(eng::Key::Enter)) << "the keypad's Enter too";
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto appEvent = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // All of a row's events go in with one feed(), because the result depends on the whole poll:
    // hidden followed by shown in the same poll has to end up as no loss at all.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;  // one poll's
        bool lost;
    };
    const Case cases[] = {
        {"focus lost", {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, true},
        {"minimized", {windowEvent(SDL_WINDOWEVENT_MINIMIZED)}, true},
        {"to the background", {appEvent(SDL_APP_WILLENTERBACKGROUND)}, true},
        {"in the background", {appEvent(SDL_APP_DIDENTERBACKGROUND)}, true},
        {"hidden (a tab behind another)", {windowEvent(SDL_WINDOWEVENT_HIDDEN)}, true},
        {"hidden and shown again (the window re-created for its renderer)",
         {windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_SHOWN)},
         false},
        {"focus gained", {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, false}};
    for (const Case& c : cases) {
        // A new translator and new requests for each row, since a flag once set would stay set and
        // make the later rows look lost as well.
        Translated fresh;
        fresh.feed(c.events);
        EXPECT_EQ(fresh.requests.focusLost || fresh.requests.hidden, c.lost) << c.name;
    }
}

TEST(RenderWindowEvents, ClosingAndResizingAreReported) {
    Translated t;
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    t.feed({resized});
    EXPECT_TRUE(t.requests.resized);
    // Checked between the two events, so a resize taken for a request to close would be caught
    // before the real one arrives.
    EXPECT_FALSE(t.requests.quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    t.feed({quit});
    EXPECT_TRUE(t.requests.quit);
}

TEST(RenderWindowEvents, GameCodeReadsKeysThroughTheEngine) {
    auto e = makeEngine();
    EXPECT_FALSE(eng::keyPressedThisFrame(*e, eng::Key::Space)) << "no key input: never pressed";
    auto keys = std::make_unique<eng::KeyInput>();
    // The reference is taken before the pointer is moved into the engine, which owns the key input
    // from then on. The object itself does not move, so the reference holds as long as the engine
    // does.
    eng::KeyInput& input = *keys;
    e->addSystem(std::move(keys));
    // Pressed before the frame, seen once that frame has run, and gone after the next one, during
    // which nothing was pressed.
    input.press(eng::Key::Space);
    e->frame(kFrame);
    EXPECT_TRUE(eng::keyPressedThisFrame(*e, eng::Key::Space));
    e->frame(kFrame);
    EXPECT_FALSE(eng::keyPressedThisFrame(*e, eng::Key::Space));
}
