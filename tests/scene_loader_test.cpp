// Broken scene and template files: each stops the load with one message that names the file,
// the object path and the field.
#include <gtest/gtest.h>

#include "engine/base/load_error.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct BrokenFile {
    const char* what;
    const char* scene;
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
     {"object 'Speaker'", "field 'AudioSource.clip'", "no sound clip at resource path 'Music/Nothing'"}},
    {"missing template",
     R"({"objects": [{"name": "Holder", "children": [{"template": "Prefabs/Nope"}]}]})",
     {"object 'Holder/Prefabs/Nope'", "field 'template'", "no template at resource path 'Prefabs/Nope'"}},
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
    {"bad position", R"({"objects": [{"name": "P", "position": [1]}]})", {"object 'P'", "field 'position'"}},
    {"unknown object key", R"({"objects": [{"name": "P", "colour": 1}]})", {"object 'P'", "unknown key 'colour'"}},
};

}  // namespace

TEST(SceneLoader, BrokenFilesNameFileObjectAndField) {
    for (const BrokenFile& c : kBroken) {
        TempDir dir;
        const std::string file = dir.write("scene.json", c.scene);
        auto e = makeEngine();
        e->loadSceneFile(file);
        try {
            e->applyPendingLoad();
            ADD_FAILURE() << c.what << ": loaded without an error";
        } catch (const eng::LoadError& err) {
            const std::string message = err.what();
            for (const char* part : c.message)
                EXPECT_NE(message.find(part), std::string::npos)
                    << c.what << ": '" << part << "' missing from: " << message;
        }
    }
}

TEST(SceneLoader, BrokenTemplateNamesTheTemplateFile) {
    TempDir dir;
    dir.write("Prefabs/Bad.json", R"({"objects": [{"name": "Bad", "components": [{"type": "Camera", "orthographicSize": true}]}]})");
    const std::string file = dir.write("scene.json", R"({"objects": [{"template": "Prefabs/Bad"}]})");
    auto e = makeEngine(dir.path());
    e->loadSceneFile(file);
    try {
        e->applyPendingLoad();
        FAIL() << "loaded without an error";
    } catch (const eng::LoadError& err) {
        const std::string message = err.what();
        EXPECT_NE(message.find("Prefabs/Bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("field 'Camera.orthographicSize'"), std::string::npos) << message;
    }
}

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
