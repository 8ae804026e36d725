// Broken scene and template files: each stops the load with one message that names the file,
// the object path and the field.
#include <gtest/gtest.h>

#include "engine/base/load_error.h"
#include "engine/core/template.h"
#include "engine/io/json_file.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct BrokenFile {
    const char* what;
    std::string scene;
    std::vector<const char*> message;  // every part must appear in the message
};

const BrokenFile kBroken[] = {
    {"not JSON", R"({"objects": [ )", {"scene.json", "not valid JSON"}},
    {"no object list", R"({"things": []})", {"scene.json", "unknown key 'things'"}},
    {"unknown component type",
     R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Wobbler"}]}]}]})",
     {"scene.json", "object 'Root/Kid'", "component 'Wobbler'", "unknown component type"}},
    {"unknown field",
     R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "zoom": 3}]}]})",
     {"object 'Cam'", "field 'Camera.zoom'", "unknown field"}},
    {"wrong value type",
     R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "orthographicSize": "big"}]}]})",
     {"object 'Cam'", "field 'Camera.orthographicSize'", "expected a number"}},
    {"reference to a missing object",
     R"({"objects": [{"name": "R", "components": [{"type": "TestLinks", "target": {"ref": "Missing"}}]}]})",
     {"object 'R'", "field 'TestLinks.target'", "no object at path 'Missing'"}},
    {"reference to a component the object lacks",
     R"({"objects": [{"name": "R", "components": [{"type": "TestLinks", "recorder": {"ref": "R"}}]}]})",
     {"object 'R'", "field 'TestLinks.recorder'", "no component of the field's type"}},
    {"missing asset",
     R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "Music/Nothing"}]}]})",
     {"object 'Speaker'", "field 'AudioSource.clip'",
      "no sound clip at resource path 'Music/Nothing'"}},
    {"missing template",
     R"({"objects": [{"name": "Holder", "children": [{"template": "Prefabs/Nope"}]}]})",
     {"object 'Holder/Prefabs/Nope'", "field 'template'",
      "no template at resource path 'Prefabs/Nope'"}},
    {"binding to an unknown action",
     R"({"objects": [{"name": "R", "components": [{"type": "Recorder"}, {"type": "TestLinks", "onFire": [{"ref": "R", "call": "Recorder.Explode"}]}]}]})",
     {"field 'TestLinks.onFire'", "no action 'Explode'"}},
    {"binding to a component the object lacks",
     R"({"objects": [{"name": "R", "components": [{"type": "TestLinks", "onFire": [{"ref": "R", "call": "Recorder.Mark"}]}]}]})",
     {"field 'TestLinks.onFire'", "has no Recorder"}},
    {"override of a missing child",
     R"({"objects": [{"template": "Prefabs/Gun", "name": "G1", "set": {"Barrel": {"Recorder.label": "x"}}}]})",
     {"object 'G1'", "field 'set'", "no object at 'Barrel'"}},
    {"override of a missing field",
     R"({"objects": [{"template": "Prefabs/Gun", "name": "G1", "set": {"Muzzle": {"Recorder.colour": 1}}}]})",
     {"object 'G1/Muzzle'", "field 'Recorder.colour'", "unknown field"}},
    {"object without a name", R"({"objects": [{"tag": "Duvar"}]})", {"field 'name'"}},
    {"bad position",
     R"({"objects": [{"name": "P", "position": [1]}]})",
     {"object 'P'", "field 'position'"}},
    {"unknown object key",
     R"({"objects": [{"name": "P", "colour": 1}]})",
     {"object 'P'", "unknown key 'colour'"}},
    {"number beyond a float",
     R"({"objects": [{"name": "P", "position": [1e39, 0]}]})",
     {"object 'P'", "field 'position'", "from -1000000 to 1000000, got 1e+39"}},
    {"integer that would wrap",
     R"({"objects": [{"name": "T", "components": [{"type": "Text", "fontSize": 18446744073709551615}]}]})",
     {"object 'T'", "field 'Text.fontSize'", "got 18446744073709551615"}},
    {"not JSON, with the place",
     "{\"objects\": [\n  {\"name\": \"A\"},\n  {\"name\" \"B\"}]}",
     {"scene.json", "not valid JSON at line 3, column 13"}},
    {"too deep",
     std::string(600, '[') + std::string(600, ']'),
     {"scene.json", "nests deeper than 512 levels at line 1, column 513"}},
};

}  // namespace

TEST(SceneLoader, BrokenFilesNameFileObjectAndField) {
    for (const BrokenFile& c : kBroken) {
        TempDir dir;
        const std::string file = dir.write("scene.json", c.scene);
        // The temporary folder holds only the scene, so templates such as Prefabs/Gun come from
        // what makeEngine offers by default.
        auto e = makeEngine();
        // Stands outside the try: the error is expected from applyPendingLoad, and one thrown here
        // would escape and fail the test.
        e->loadSceneFile(file);
        try {
            e->applyPendingLoad();
            // Unlike FAIL, this does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": loaded without an error";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            for (const char* part : c.message)
                EXPECT_NE(message.find(part), std::string::npos)
                    << c.what << ": '" << part << "' missing from: " << message;
        }
    }
}

TEST(SceneLoader, AQuotedValueKeepsTheMessageShort) {
    TempDir dir;
    // The 300 levels, with the 5 around them, stay under the limit of 512, and the long text is a
    // plain string. Both files are therefore valid JSON, and the error comes from the field that
    // expects a number, whose message must quote the value cut short.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const std::string longText = "\"" + std::string(20000, 'x') + "\"";
    for (const std::string& value : {deep, longText}) {
        const std::string file = dir.write(
            "scene.json",
            R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "orthographicSize": )" +
                value + "}]}]}");
        auto e = makeEngine();
        e->loadSceneFile(file);
        expectLoadError([&] { e->applyPendingLoad(); }, "a long value",
                        {"field 'Camera.orthographicSize'", "..."});
        try {
            e->applyPendingLoad();
        } catch (const eng::LoadError& err) {
            // The message names the file, and the length of a temporary path can differ between
            // machines, so the limit is counted from it. The other 200 characters leave no room
            // for either whole value, of 600 and 20002 characters.
            EXPECT_LT(std::string(err.what()).size(), file.size() + 200u) << err.what();
        }
    }
}

struct ShortenCase {
    const char* what;
    std::string message, expected;
};

// What a message keeps of the names it quotes.
TEST(SceneLoader, LongQuotedNamesAreCutShort) {
    const std::string longName(500, 'x'), cutName = std::string(60, 'x') + "...";
    // Two-byte letters from byte 59 on: a cut at 60 would split one.
    const std::string letters = std::string(59, 'a') + "\xc3\xa7\xc3\xa7";
    // The limit of 60 bytes applies to each quoted name by itself, and the dots come on top. An
    // apostrophe between two letters neither opens nor closes a quote: "Bob's " takes 6 bytes, so
    // 54 of the x's still fit. With no closing quote the message is cut as a whole at 400 bytes: 8
    // for "object" with its space and quote, then 392 letters.
    const ShortenCase cases[] = {
        {"short names stay", "f.json: object 'A/B', field 'x': no sprite at resource path 'S'",
         "f.json: object 'A/B', field 'x': no sprite at resource path 'S'"},
        {"a long name is cut", "f.json: object '" + longName + "', field 'x': bad",
         "f.json: object '" + cutName + "', field 'x': bad"},
        {"every long name is cut", "'" + longName + "' and '" + longName + "'",
         "'" + cutName + "' and '" + cutName + "'"},
        {"an apostrophe in a word is no quote", "the scroll view's object, got '" + longName + "'",
         "the scroll view's object, got '" + cutName + "'"},
        {"an apostrophe inside a name does not end it", "object 'Bob's " + longName + "': bad",
         "object 'Bob's " + std::string(54, 'x') + "...': bad"},
        {"a cut keeps whole letters", "object '" + letters + "'",
         "object '" + std::string(59, 'a') + "...'"},
        {"an unclosed quote is cut with the line", "object '" + std::string(1000, 'y'),
         "object '" + std::string(392, 'y') + "..."},
    };
    // The cut is made by LoadError itself, so it holds for whatever code throws one.
    for (const ShortenCase& c : cases)
        EXPECT_EQ(eng::LoadError(c.message).what(), c.expected) << c.what;
}

TEST(SceneLoader, AQuotedValueCutShortKeepsWholeLetters) {
    // The value's text is a quote mark and 58 letters, then two-byte letters: a cut at 60 would
    // split one.
    const std::string value = std::string(58, 'a') + "\xc3\xa7\xc3\xa7";
    // The opening quote mark counts: 1 + 58 = 59 bytes, and the next letter would take bytes 60
    // and 61, so the cut falls back to 59. The closing quote mark is lost with the rest.
    EXPECT_EQ(eng::brief(nlohmann::json(value)), "\"" + std::string(58, 'a') + "...");
    EXPECT_EQ(eng::brief(nlohmann::json("short")), "\"short\"");
}

TEST(SceneLoader, ABrokenFileLeavesNothingOfItBehind) {
    TempDir dir;
    // Made comes before the broken child, so a loader working in file order has already built part
    // of the template when the error strikes.
    dir.write("Prefabs/Half.json", R"({"objects": [{"name": "Half", "children": [{"name": "Made"},
        {"name": "Broken", "components": [{"type": "Camera", "orthographicSize": "big"}]}]}]})");
    auto e = makeEngine(dir.path());
    e->loadSceneFile(dir.write("good.json", R"({"objects": [{"name": "Stays"}]})"));
    // The frame applies the pending load; nothing calls applyPendingLoad for this scene.
    e->frame(kFrame);
    const size_t before = e->roots().size();
    // A scene broken in its last object, after a whole one and half a template.
    e->loadSceneFile(
        dir.write("broken.json", R"({"objects": [{"name": "Whole", "children": [{"name": "Child"}]},
        {"template": "Prefabs/Half"}]})"));
    EXPECT_THROW(e->applyPendingLoad(), eng::LoadError);
    for (const char* name : {"Whole", "Child", "Half", "Made", "Broken"}) {
        bool found = false;
        e->forEachObject([&](eng::GameObject& o) { found = found || o.name() == name; });
        EXPECT_FALSE(found) << name << " was left behind";
    }
    // A template copied during a frame fails the same way, and leaves nothing either.
    e->loadSceneFile(dir.write("good2.json", R"({"objects": [{"name": "Stays"}]})"));
    e->frame(kFrame);
    // Loading the template succeeds although a field in it is wrong; the value is checked when
    // instantiate builds the objects.
    auto half = e->resources().load<eng::Template>("Prefabs/Half");
    ASSERT_NE(half, nullptr);
    EXPECT_THROW(e->instantiate(*half, {0, 0, 0}, 0), eng::LoadError);
    // The scene in place has one root object again, as when the count was taken, so a Half left
    // behind as a root would make the numbers differ.
    EXPECT_EQ(e->roots().size(), before);
}

TEST(SceneLoader, BrokenTemplateNamesTheTemplateFile) {
    TempDir dir;
    dir.write(
        "Prefabs/Bad.json",
        R"({"objects": [{"name": "Bad", "components": [{"type": "Camera", "orthographicSize": true}]}]})");
    // The scene itself has no mistake. The message must name the template's file, where the bad
    // value stands, and not just the scene that uses it.
    const std::string file =
        dir.write("scene.json", R"({"objects": [{"template": "Prefabs/Bad"}]})");
    auto e = makeEngine(dir.path());
    e->loadSceneFile(file);
    try {
        e->applyPendingLoad();
        // FAIL returns from the test without throwing a LoadError, so the catch below does not
        // hide it.
        FAIL() << "loaded without an error";
    } catch (const eng::LoadError& err) {
        const std::string message = err.what();
        EXPECT_NE(message.find("Prefabs/Bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("field 'Camera.orthographicSize'"), std::string::npos) << message;
    }
}

// The name and buildIndex written in the file win when given. Without them the name is the file's
// name less its extension, and the index is that of the scene in the build list: Second is found
// at 1, while stray is not listed and gets 0.
TEST(SceneLoader, SceneFileNameAndBuildIndex) {
    struct Case {
        const char* fileName;
        const char* text;
        const char* name;
        int buildIndex;
    };
    const Case cases[] = {
        {"a.json", R"({"name": "Custom", "buildIndex": 7, "objects": []})", "Custom", 7},
        {"Second.json", R"({"objects": []})", "Second", 1},  // index of the build-list scene
        {"stray.json", R"({"objects": []})", "stray", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto e = makeEngine();
        e->loadSceneFile(dir.write(c.fileName, c.text));
        e->frame(kFrame);
        EXPECT_EQ(e->sceneName(), c.name);
        EXPECT_EQ(e->sceneBuildIndex(), c.buildIndex) << c.fileName;
    }
}
