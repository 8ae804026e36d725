// Materials: every key of a good file, the defaults, run-time plain ones, the draw batch a
// material starts, and broken files naming the file and the key.
#include "engine/graphics/material.h"

#include <gtest/gtest.h>

#include "engine/base/load_error.h"
#include "test_support.h"

using namespace testing_support;
using eng::BlendMode;
using eng::Material;

// Loads materials from JSON files through an engine's resources and compares the resulting fields,
// then makes some in code and follows a material into the draw batch and tint used for drawing. A
// resource path with no file gives null, while a file with bad content throws a LoadError, and the
// later tests check that its message leads to the file and key at fault. Cases that need their own
// files write them to a temporary folder, which then serves as the engine's resource root.
TEST(Material, ReadsEveryKey) {
    auto e = makeEngine();
    auto m = e->resources().load<Material>("Material/Glow");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->path, "Material/Glow");
    EXPECT_NE(m->file.find("Glow.json"), std::string::npos);
    ASSERT_NE(m->picture, nullptr);
    EXPECT_EQ(m->picture->width, 3);
    EXPECT_EQ(m->textureFile(), m->picture->file);
    EXPECT_EQ(m->color, (eng::Color{1, 0.5f, 0.25f, 0.8f}));
    EXPECT_EQ(m->blending, BlendMode::Additive);
    EXPECT_EQ(m->tiling, (eng::Vec2{2, 3}));
    EXPECT_EQ(e->resources().load<Material>("Material/Nothing"), nullptr);
}

TEST(Material, DefaultsWhenKeysAreLeftOut) {
    // The folder is declared before the engine that reads from it, so it is destroyed after the
    // engine.
    TempDir dir;
    dir.write("Material/Empty.json", "{}");
    auto e = makeEngine(dir.path());
    auto m = e->resources().load<Material>("Material/Empty");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->picture, nullptr);
    // With no picture there is no file to name, so textureFile() answers with an empty string
    // instead of reaching through the null picture.
    EXPECT_EQ(m->textureFile(), "");
    EXPECT_EQ(m->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_EQ(m->blending, BlendMode::Normal);
    EXPECT_EQ(m->tiling, (eng::Vec2{1, 1}));
}

TEST(Material, PlainOnesAreMadeAtRunTime) {
    // No engine or file takes part here, which is why the path stays empty and there is no
    // picture.
    auto m = Material::plain({0.2f, 0.4f, 0.6f, 0.5f}, BlendMode::Additive);
    EXPECT_EQ(m->picture, nullptr);
    EXPECT_EQ(m->color, (eng::Color{0.2f, 0.4f, 0.6f, 0.5f}));
    EXPECT_EQ(m->blending, BlendMode::Additive);
    EXPECT_EQ(m->path, "");
    // The blending argument may be left out and then means Normal.
    EXPECT_EQ(Material::plain({})->blending, BlendMode::Normal);
}

TEST(Material, StartsABatchWithItsPictureBlendingAndPlace) {
    auto e = makeEngine();
    auto glow = e->resources().load<Material>("Material/Glow");
    // batchFor takes a plain pointer, so glow has to stay in scope while the batch is being made.
    const eng::DrawBatch painted = eng::batchFor(glow.get(), eng::SortingLayer::Foreground, 3);
    EXPECT_EQ(painted.texture, glow->picture->file);
    EXPECT_EQ(painted.blend, BlendMode::Additive);
    // The layer is stored as a number, Foreground as 2 and Background as 0 below. The order is
    // passed through unchanged, negative values included.
    EXPECT_EQ(painted.layer, 2);
    EXPECT_EQ(painted.order, 3);
    // The batch carries only drawing state at first; its vertices are left for the caller to add.
    EXPECT_TRUE(painted.vertices.empty());
    // A null material is accepted and gives an untextured batch with Normal blending.
    const eng::DrawBatch plain = eng::batchFor(nullptr, eng::SortingLayer::Background, -1);
    EXPECT_EQ(plain.texture, "");
    EXPECT_EQ(plain.blend, BlendMode::Normal);
    EXPECT_EQ(plain.layer, 0);
    EXPECT_EQ(plain.order, -1);
}

TEST(Material, IntensityBrightensTheTintButNotItsAlpha) {
    Material m;
    m.color = {0.4f, 0.2f, 0.5f, 0.8f};
    m.intensity = 2;
    // Red, green and blue are doubled, 0.4 to 0.8, 0.2 to 0.4 and 0.5 to 1.0, while alpha stays
    // 0.8. Doubling a float is exact, so the test can ask for equality.
    EXPECT_EQ(m.tint(), (eng::Color{0.8f, 0.4f, 1.0f, 0.8f}));
    // A mid-grey line painted with it shows the material's own colour.
    EXPECT_EQ(eng::modulate({0.5f, 0.5f, 0.5f, 1}, m.tint()), (eng::Color{0.4f, 0.2f, 0.5f, 0.8f}));
}

TEST(MaterialFiles, BrokenMaterialsNameTheFileAndTheKey) {
    struct Case {
        const char* text;
        std::vector<const char*> message;  // every part must appear, besides the file's name
    };
    // The rows go from text that is not JSON, through a wrong top-level type and an unknown key,
    // to bad values for known keys. A tiling of [0, 1] shows that one bad component is enough to
    // refuse the pair.
    const Case cases[] = {
        {R"({"color": )", {"not valid JSON"}},
        {R"([1, 2])", {"a material holds"}},
        {R"({"colour": [1, 1, 1]})", {"key 'colour'", "unknown key", "picture, color"}},
        {R"({"color": "red"})", {"key 'color'", "[r, g, b]"}},
        {R"({"color": [1, 0]})", {"key 'color'", "[r, g, b]"}},
        {R"({"color": [255, 0, 0, 255]})", {"key 'color'", "0 to 1"}},
        {R"({"blending": "multiply"})",
         {"key 'blending'", "unknown blending \"multiply\"", "additive"}},
        {R"({"blending": 1})", {"key 'blending'", "unknown blending 1"}},
        {R"({"tiling": [0, 1]})", {"key 'tiling'", "above 0"}},
        {R"({"tiling": [1, -2]})", {"key 'tiling'", "above 0"}},
        {R"({"tiling": 2})", {"key 'tiling'", "[x, y]"}},
        {R"({"picture": "Sprites/Nothing"})",
         {"key 'picture'", "no sprite at resource path 'Sprites/Nothing'"}},
        {R"({"picture": 3})", {"key 'picture'", "resource path"}},
        {R"({"picture": null})", {"key 'picture'", "sprite resource path"}},
        {R"({"intensity": -1})", {"key 'intensity'", "at least 0"}},
    };
    for (const Case& c : cases) {
        // A new folder and engine for each row keep one broken file from affecting the next.
        TempDir dir;
        dir.write("Material/Broken.json", c.text);
        auto e = makeEngine(dir.path());
        try {
            e->resources().load<Material>("Material/Broken");
            // Reached only if load returns normally; ADD_FAILURE records this and lets the
            // remaining rows run.
            ADD_FAILURE() << c.text << ": loaded without an error";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            EXPECT_NE(message.find("Broken.json"), std::string::npos) << c.text << ": " << message;
            for (const char* part : c.message)
                EXPECT_NE(message.find(part), std::string::npos)
                    << c.text << ": '" << part << "' missing from: " << message;
        }
    }
}

TEST(MaterialFiles, ABrokenPictureNamesThePicturesFile) {
    TempDir dir;
    dir.write("Sprites/Bad.png", "no picture here");
    // The material itself is valid, so the fault lies one file further on, and the message has to
    // name that picture and not just the material that refers to it.
    dir.write("Material/Uses.json", R"({"picture": "Sprites/Bad"})");
    auto e = makeEngine(dir.path());
    try {
        e->resources().load<Material>("Material/Uses");
        ADD_FAILURE() << "loaded without an error";
    } catch (const eng::LoadError& err) {
        EXPECT_NE(std::string(err.what()).find("Bad.png"), std::string::npos) << err.what();
    }
}

TEST(MaterialFiles, ASceneNamingAMissingMaterialNamesTheField) {
    TempDir dir;
    for (const char* type : {"LineRenderer", "ParticleSystem"}) {
        const std::string scene = dir.write(
            "scene.json", std::string(R"({"objects": [{"name": "L", "components": [)") +
                              R"({"type": ")" + type + R"(", "material": "Material/Nothing"}]}]})");
        auto e = makeEngine();
        // This call stands outside the try block because the scene is only read in
        // applyPendingLoad, which is where the error has to come from.
        e->loadSceneFile(scene);
        try {
            e->applyPendingLoad();
            ADD_FAILURE() << type << ": loaded without an error";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            EXPECT_NE(message.find("scene.json"), std::string::npos) << message;
            // The field is qualified by its component type, for example 'LineRenderer.material'.
            EXPECT_NE(message.find(std::string("field '") + type + ".material'"), std::string::npos)
                << message;
            EXPECT_NE(message.find("no material at resource path 'Material/Nothing'"),
                      std::string::npos)
                << message;
        }
    }
}
