// Sprites: a picture's size read from its PNG file without any video device, broken and missing
// pictures, and the SpriteRenderer's fields as scene files write them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/base/load_error.h"
#include "engine/graphics/sprite_renderer.h"
#include "test_support.h"

using namespace testing_support;
using eng::SpriteRenderer;

TEST(Sprite, ReadsThePicturesSize) {
    auto e = makeEngine();
    auto sprite = e->resources().load<eng::Sprite>("Sprites/Probe");  // a 3 by 5 fixture
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 5);
    EXPECT_EQ(sprite->path, "Sprites/Probe");
    EXPECT_NE(sprite->file.find("Probe.png"), std::string::npos);
    // A missing picture is reported as null, while one that exists but cannot be read throws
    // LoadError, as the next test expects.
    EXPECT_EQ(e->resources().load<eng::Sprite>("Sprites/Nothing"), nullptr);
}

TEST(Sprite, ABrokenPictureNamesItsFile) {
    TempDir dir;
    dir.write("Sprites/Broken.png", "this is no picture");
    auto e = makeEngine(dir.path());
    try {
        e->resources().load<eng::Sprite>("Sprites/Broken");
        // Reached only when load returned; without it, a broken picture that loads quietly would
        // let the test pass.
        ADD_FAILURE() << "loaded without an error";
    } catch (const eng::LoadError& err) {
        EXPECT_NE(std::string(err.what()).find("Broken.png"), std::string::npos) << err.what();
    }
}

TEST(Sprite, OnlyTheHeaderIsReadAndChecked) {
    // A real picture's bytes, then cut or damaged.
    TempDir dir;
    const std::string whole = dir.file("whole.png");
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 7, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(picture, whole.c_str()), 0);
    SDL_FreeSurface(picture);
    const std::string bytes = readFile(whole);
    struct Case {
        const char* what;
        std::string content;
        const char* problem;  // empty: it loads, 7 by 4
    };
    // A PNG begins with an 8-byte signature and the header chunk: 4 bytes of length, 4 of type, 13
    // of data from byte 16 and 4 of checksum from byte 29, so the header ends after 33 bytes. Byte
    // 30 is thus in the checksum, bytes 16 to 19 are the width, and byte 1 is the signature's 'P'.
    // The cut at 40 leaves the header whole; the one at 20 ends right after the width.
    std::string badChecksum = bytes, badSize = bytes, badSignature = bytes;
    badChecksum[30] = static_cast<char>(badChecksum[30] ^ 0x5a);
    badSize[16] = badSize[17] = badSize[18] = badSize[19] = 0;
    badSignature[1] = 'Q';
    const Case cases[] = {
        {"whole", bytes, ""},
        {"cut after its header: drawing will say so", bytes.substr(0, 40), ""},
        {"header checksum wrong", badChecksum, "damaged"},
        {"no size", badSize, "damaged"},
        {"not a PNG", badSignature, "no PNG signature"},
        {"too short", bytes.substr(0, 20), "too short"},
    };
    for (const Case& c : cases) {
        // Every case writes the same resource path, so each needs a folder and an engine of its
        // own.
        TempDir assets;
        assets.write("Sprites/Probe2.png", c.content);
        auto e = makeEngine(assets.path());
        try {
            auto sprite = e->resources().load<eng::Sprite>("Sprites/Probe2");
            ASSERT_NE(sprite, nullptr) << c.what;
            EXPECT_STREQ(c.problem, "") << c.what << ": loaded";
            EXPECT_EQ(sprite->width, 7) << c.what;
            EXPECT_EQ(sprite->height, 4) << c.what;
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            // An empty problem is found in any message, so the search below cannot fail for a
            // picture that should have loaded; this check does.
            EXPECT_STRNE(c.problem, "") << c.what << ": " << message;
            EXPECT_NE(message.find("Probe2.png"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
        }
    }
    // The same 40 bytes that load as a sprite above must fail here, since decoding needs the pixel
    // data that was cut off.
    EXPECT_THROW(eng::decodeWholePicture(dir.write("cut.png", bytes.substr(0, 40))), eng::LoadError)
        << "a picture cut after its header does not decode";
    EXPECT_NO_THROW(eng::decodeWholePicture(whole));
}

namespace {

// Loads a scene of one object "S" whose SpriteRenderer has the given fields.
std::unique_ptr<eng::Engine> sceneWithSprite(const TempDir& dir, const std::string& fields) {
    // fields is pasted straight after the type's value, so it must be empty or begin with its own
    // comma, as in , "size": [1].
    const std::string scene = dir.write(
        "scene.json", R"({"objects": [{"name": "S", "components": [{"type": "SpriteRenderer")" +
                          fields + "}]}]}");
    auto e = makeEngine();
    e->loadSceneFile(scene);
    // Builds the scene's objects without running a frame, so the tests read the fields as the file
    // set them. A bad field has thrown LoadError by the time this returns.
    e->applyPendingLoad();
    return e;
}

}  // namespace

TEST(SpriteRenderer, ReadsItsFields) {
    TempDir dir;
    // Each value here differs from the default checked in the next test, so a field that is
    // ignored fails. The colour parts are exact in binary, which lets them be compared for
    // equality.
    auto e = sceneWithSprite(dir, R"(, "sprite": "Sprites/Probe", "color": [0.5, 0.25, 1, 0.75],
        "size": [2, 3], "sortingLayer": "Foreground", "sortingOrder": -4, "material": "Material/Glow",
        "flipX": true, "flipY": true, "enabled": false)");
    auto* s = e->find("S")->getComponent<SpriteRenderer>();
    ASSERT_NE(s->sprite(), nullptr);
    EXPECT_EQ(s->sprite()->width, 3);
    EXPECT_EQ(s->color(), (eng::Color{0.5f, 0.25f, 1, 0.75f}));
    EXPECT_EQ(s->size(), (eng::Vec2{2, 3}));
    EXPECT_EQ(s->sortingLayer(), eng::SortingLayer::Foreground);
    EXPECT_EQ(s->sortingOrder(), -4);
    EXPECT_EQ(s->material(), "Material/Glow");
    EXPECT_TRUE(s->flipX());
    EXPECT_TRUE(s->flipY());
    EXPECT_FALSE(s->enabled()) << "not drawn";
}

TEST(SpriteRenderer, DefaultsWhenFieldsAreLeftOut) {
    TempDir dir;
    auto e = sceneWithSprite(dir, "");
    auto* s = e->find("S")->getComponent<SpriteRenderer>();
    EXPECT_EQ(s->sprite(), nullptr);
    EXPECT_EQ(s->color(), (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(s->size(), (eng::Vec2{1, 1}));
    EXPECT_EQ(s->sortingLayer(), eng::SortingLayer::Default);
    EXPECT_EQ(s->sortingOrder(), 0);
    EXPECT_EQ(s->material(), "");
    EXPECT_FALSE(s->flipX());
    EXPECT_FALSE(s->flipY());
    EXPECT_TRUE(s->enabled());
}

TEST(SpriteRenderer, SortingLayersByName) {
    struct Case {
        const char* name;
        eng::SortingLayer layer;
    };
    for (const Case c : {Case{"Background", eng::SortingLayer::Background},
                         Case{"Default", eng::SortingLayer::Default},
                         Case{"Foreground", eng::SortingLayer::Foreground}}) {
        TempDir dir;
        // The raw string ends with an opening quote and the last piece closes it: for Background
        // the field reads , "sortingLayer": "Background".
        auto e = sceneWithSprite(dir, std::string(R"(, "sortingLayer": ")") + c.name + "\"");
        EXPECT_EQ(e->find("S")->getComponent<SpriteRenderer>()->sortingLayer(), c.layer) << c.name;
        EXPECT_STREQ(eng::sortingLayerName(c.layer), c.name);
    }
}

TEST(SpriteRenderer, BadFieldsNameTheField) {
    struct Case {
        const char* fields;
        std::vector<const char*> message;
    };
    // The third case names a sprite that resources().load answers with null; named by a scene's
    // field, the same missing picture is an error.
    const Case cases[] = {
        {R"(, "sortingLayer": "Middle")",
         {"field 'SpriteRenderer.sortingLayer'", "unknown sorting layer 'Middle'", "Background"}},
        {R"(, "sortingLayer": 2)", {"field 'SpriteRenderer.sortingLayer'", "expected a string"}},
        {R"(, "sprite": "Sprites/Nothing")",
         {"field 'SpriteRenderer.sprite'", "no sprite at resource path 'Sprites/Nothing'"}},
        {R"(, "size": [1])", {"field 'SpriteRenderer.size'", "[x, y]"}},
        {R"(, "sortingOrder": 1.5)", {"field 'SpriteRenderer.sortingOrder'", "integer"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A copy, because the case is const and the scene's file name is expected in each message
        // too.
        std::vector<const char*> parts = c.message;
        parts.push_back("scene.json");
        // The load runs inside the lambda so that expectLoadError receives the exception wherever
        // in sceneWithSprite it is thrown.
        expectLoadError([&] { sceneWithSprite(dir, c.fields); }, c.fields, parts);
    }
}
