// Broken files of many kinds, each met by the real program headless and in its window (on SDL's
// offscreen display): no crash, hang or abort; one clear message naming the file, the object and
// the field; headless stops with status 2, the window shows it, goes on from the main page and
// keeps the progress made before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// The shipped asset at `path` (under assets/), as JSON.
json shipped(const std::string& path) {
    // Reads from the source tree, not from the folder a test writes to, so a change made by one
    // case is never read back by another. A path that can't be opened leaves an empty stream, and
    // json::parse throws on it.
    std::ifstream in(std::string(GAME_SOURCE_ASSETS) + "/" + path);
    return json::parse(in);
}

// Calls `change` on every object of the file named `name`, template instances included.
void objectsNamed(json& j, const std::string& name, const std::function<void(json&)>& change) {
    // A depth-first walk through the whole document. The change is made in place, so the caller's
    // `j` holds the result; a name that matches nothing leaves the document as it was, with no
    // error from here.
    if (j.is_object()) {
        // Having the right name is not enough: other JSON objects may carry a "name" too, so one
        // of the keys that mark a scene object must also be there. "template" covers an instance
        // that adds nothing but a name.
        if (j.value("name", "") == name && (j.contains("components") || j.contains("children") ||
                                            j.contains("template") || j.contains("position")))
            change(j);
        // The descent comes after `change`, so it walks what the change left behind: children that
        // were removed are not visited, and an object that was just renamed is still searched for
        // further matches inside it.
        for (auto& [key, value] : j.items()) objectsNamed(value, name, change);
    } else if (j.is_array()) {
        for (auto& value : j) objectsNamed(value, name, change);
    }
}

// The shipped file with `change` made to each object named `name`.
std::function<std::string()> shippedWith(const std::string& path, const std::string& name,
                                         std::function<void(json&)> change) {
    // Captures by copy, since the returned function outlives the arguments. Nothing is read or
    // changed until the test calls it, so building the table of cases costs no file access, and an
    // error in `change` surfaces in the test of that case.
    return [=] {
        json j = shipped(path);
        objectsNamed(j, name, change);
        return j.dump(1);
    };
}

// Wraps fixed content in the same form as the generated kind, so that File needs one type of
// content. The string is written as it stands, which lets a case hold text that is not JSON at
// all.
std::function<std::string()> text(const std::string& content) {
    return [content] { return content; };
}

// The component of `type` on an object, as its file writes it.
json& componentOf(json& object, const std::string& type) {
    // Returns a reference into the document, so assigning through it edits the file to be written.
    // It holds only while the components array is not resized. With two components of one type,
    // the first is taken.
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    // Stops the case with an error if the shipped file no longer has the component; otherwise the
    // file would go out unbroken and the run would be judged on the wrong content.
    throw std::runtime_error("no " + type);
}

// A scene holding `objects`, named and numbered as a level so that the level's components run.
std::string levelScene(const std::string& objects) {
    // `objects` is pasted between the brackets as raw JSON, so it must be a comma-separated list
    // without brackets of its own.
    return R"({"name": "Level12", "buildIndex": 12, "objects": [)" + objects + "]}";
}

// Builds the text directly, because the depth is the point of it. nestedChildren(2) gives {"name":
// "N", "children": [{"name": "N", "children": []}]}. Each step adds two JSON levels, an object and
// an array. With the two levels around it, depth 150 makes 302: under the 512 levels the parser's
// message speaks of, so the limit of 100 nested children is the one met. Depth 30000 makes 60002
// and meets the parser's limit first.
std::string nestedChildren(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// One file that a case puts in its folder before the program starts.
struct File {
    std::string path;  // under the test's asset folder
    // Called when the test runs, not when the table is built.
    std::function<std::string()> content;
};

// One row of the table. The three builder functions below fill it by position, so a new or moved
// field must be matched in all of them. `played` and `noGame` pick which checks the test makes and
// are not both set by any builder.
struct BrokenCase {
    const char* name;
    // May be empty: then the fault lies in what is opened, such as a template file given as the
    // scene.
    std::vector<File> files;
    // The letters DIR stand for the test's folder, whose path is not known until the test runs.
    // They are replaced wherever they occur, so they can't be used here for anything else.
    std::string args;                  // what to open and how to play it
    // The parts are looked for in the first line of the error output, in any order, and must match
    // to the letter.
    std::vector<std::string> message;  // every part must appear in the message
    // Empty means that no progress is checked. Otherwise the key must hold 1 in the progress file
    // once the program has ended.
    std::string keptKey;               // a progress key won before the broken file was met
    bool played;  // the run goes on without a message (the fault is ridden out)
    bool noGame;  // nothing can run at all, so the window stops too
};

// The usual case: status 2 and a message in both modes, and in a window the main page after it.
BrokenCase broken(const char* name, std::vector<File> files, std::string args,
                  std::vector<std::string> message, std::string keptKey = {}) {
    return {name, std::move(files), std::move(args), std::move(message), std::move(keptKey), false,
            false};
}

// Takes no message, because a run that is ridden out must end with status 0 and an empty error
// output.
BrokenCase riddenOut(const char* name, std::vector<File> files, std::string args) {
    return {name, std::move(files), std::move(args), {}, {}, true, false};
}

// Status and message are checked as for `broken`, but the trace is not searched for a main page,
// as there is no game left to show one.
BrokenCase noGameAtAll(const char* name, std::vector<File> files, std::string args,
                       std::vector<std::string> message) {
    return {name, std::move(files), std::move(args), std::move(message), {}, false, true};
}

// The fixture level that a tap at 1 s wins, with `change` made to it.
std::function<std::string()> openLevelWith(std::function<void(json&)> change) {
    // Unlike shippedWith, this hands the whole scene document to `change` rather than one named
    // object, so a case can also alter the top-level object list.
    return [=] {
        std::ifstream in(std::string(TEST_SCENES) + "/level_open.json");
        json j = json::parse(in);
        change(j);
        return j.dump(1);
    };
}

// Names the copy that the case itself must write to Scenes/Open.json; the fixture in the source
// tree stays untouched.
const std::string kOpenLevel = " --scene-file DIR/Scenes/Open.json";

// Taps are in real time, and a window's game time lags behind whenever a frame takes longer than
// a third of a second (a busy machine): several taps, of which any once the level plays wins, and
// a press on the next level's button late enough to find it.
const std::string kWinThenNext =
    " --scene-file " + std::string(TEST_SCENES) +
    "/level_open.json --tap 1.5 --tap 3 --tap 4.5 --press 7.5@NextButton";

// A row's index is the test parameter, and the table is built anew by more than one caller, so the
// rows must come out in the same order on each call. The names become parts of test names: they
// must be unique and hold nothing but letters, digits and underscores, or GoogleTest refuses them.
std::vector<BrokenCase> cases() {
    // Serves both as the shipped file to read and as the place to write the changed copy, so the
    // two can't drift apart.
    const std::string levelBase = "Prefabs/LevelBase.json";
    return {
        // --- what components look up by name, and the reference fields they need
        broken(
            "NoBackground",
            {{levelBase, shippedWith(levelBase, "Backimg", [](json& o) { o["name"] = "Back"; })}},
            "--scene-file " + std::string(TEST_SCENES) + "/level_open.json",
            {"LevelBase.json", "object 'Level/GameManager'",
             "GameManager needs an active object 'Backimg'"}),
        broken(
            "NoPauseButton",
            {{levelBase, shippedWith(levelBase, "Pause", [](json& o) { o["name"] = "Paused"; })}},
            "--level 1", {"LevelBase.json", "needs an active object 'Pause'"}),
        broken("NoCamera",
               {{levelBase,
                 shippedWith(levelBase, "Main Camera", [](json& o) { o["name"] = "Cam"; })}},
               "--scene-file " + std::string(TEST_SCENES) + "/level_open.json",
               {"LevelBase.json", "needs an active object 'Main Camera'"}),
        broken("ShotCounterNotSet",
               {{levelBase, shippedWith(levelBase, "GameManager",
                                        [](json& o) {
                                            // The component stays and only its reference is
                                            // emptied, so the message has to name the field and
                                            // not a missing component.
                                            componentOf(o, "GameManager")["_hakText"] = nullptr;
                                        })}},
               "--level 1", {"object 'Level/GameManager'", "field '_hakText'"}),
        broken("BulletTemplateNotSet",
               {{levelBase, shippedWith(levelBase, "Player",
                                        [](json& o) {
                                            // Same method on another component. The expected
                                            // message also names PlayerScript, which tells a
                                            // reader which component on the object holds the
                                            // field.
                                            componentOf(o, "PlayerScript")["bulletPre"] = nullptr;
                                        })}},
               "--level 1", {"object 'Level/Player'", "PlayerScript", "field 'bulletPre'"}),
        broken("ControllerWithoutItsComponent", {{"Scenes/Open.json", openLevelWith([](json& j) {
                                                      // The added object has the name but no components.
                                                      // It goes in front of the scene's own objects, so a
                                                      // search that takes the first match meets it before
                                                      // the real controller. The change is made in
                                                      // Open.json, yet the expected message names
                                                      // LevelBase.json.
                                                      j["objects"].insert(
                                                          j["objects"].begin(),
                                                          json::object({{"name", "GameManager"}}));
                                                  })}},
               kOpenLevel, {"LevelBase.json", "needs a GameManager on 'GameManager'"}),
        broken("WinPanelWithoutButtons",
               // Only the next button stays (the keys still find it), so the panel lacks the child
               // the level controller takes.
               {{levelBase, shippedWith(levelBase, "WinGo",
                                        [](json& o) {
                                            // json::array makes it plain that a list of one is
                                            // meant. The last child moves to index 0, so index 1
                                            // is the first that is missing, which is why the
                                            // message must say "it has 1".
                                            o["children"] = json::array({o["children"].back()});
                                        })}},
               "--scene-file " + std::string(TEST_SCENES) + "/level_open.json --tap 1.5",
               {"GameManager needs a child at index 1 of", "WinGo' (it has 1)"}),
        broken("LevelButtonWithoutLabel",
               {{"Scenes/LevelSelect.json", shippedWith("Scenes/LevelSelect.json", "Text",
                                                        [](json& o) { o["name"] = "Label"; })}},
               "--scene LevelSelect",
               {"LevelSelect.json", "LevelButtonsManager needs a child 'Text'"}),
        broken(
            "SplashWithoutItsFader",
            {{"Scenes/Splash.json",
              shippedWith("Scenes/Splash.json", "Loading",
                          [](json& o) { componentOf(o, "GoSecondsLater")["_change"] = nullptr; })}},
            "--scene Splash",
            {"Splash.json", "object 'Canvas/Loading'", "GoSecondsLater", "field '_change'"}),
        broken("TemplateOpenedAsAScene", {},
               "--scene-file " + std::string(GAME_SOURCE_ASSETS) + "/Prefabs/Pieces/Area.json",
               {"Area.json", "AreasManager needs an active object 'GameManager'"}),
        broken("LevelLabelOpenedAsAScene", {},
               "--scene-file " + std::string(GAME_SOURCE_ASSETS) + "/Extra/Level.json",
               {"Level.json", "LevelCanvas needs an active object 'GameManager'"}),
        broken("ObjectRemovedWhileNeeded",
               {{levelBase,
                 shippedWith(
                     levelBase, "HakText",
                     [](json& o) {
                         // The reference is valid when the scene loads and loses its object during
                         // play, 0.3 seconds in. This case has no taps and runs for 1.5 seconds,
                         // which leaves time for the fault to show.
                         o["components"].push_back({{"type", "DestroyAfter"}, {"saniye", 0.3}});
                     })}},
               "--level 1",
               {"object 'Level/GameManager'", "GameManager", "reference that names no object"}),
        // --- files met after the first frame
        broken("NextLevelNotJson",
               {{"Scenes/Level13.json", text("{\"objects\": [\n  {\"name\": \"A\",\n   oops}]}")}},
               kWinThenNext, {"Level13.json", "not valid JSON at line 3, column 4"}, "12Done"),
        broken("WinBurstBroken",
               {{"Win/WinPatlama.json",
                 text(R"({"objects": [{"name": "Burst", "rotation": "left"}]})")}},
               "--scene-file " + std::string(TEST_SCENES) + "/level_open.json --tap 1.5",
               {"WinPatlama.json", "object 'Burst'", "field 'rotation'"}),
        broken("BulletBurstBroken",
               {{"BulletPatlama.json",
                 text(R"({"objects": [{"name": "Hit", "components": [{"type": "Nope"}]}]})")}},
               "--scene-file " + std::string(TEST_SCENES) + "/level_ballthenwall.json --tap 1.5",
               {"BulletPatlama.json", "object 'Hit'", "unknown component type"}),
        broken(
            "PauseAnimationTooShort",
            {{"Anims/Pause.json",
              text(R"({"defaultState": "A", "states": {"A": {"length": 1e-10, "loop": true}}})")}},
            "--level 1", {"Pause.json", "states.A.length", "above 0"}),
        broken(
            "AnimationValueHuge",
            {{"Anims/Hak.json",
              text(
                  R"({"defaultState": "A", "states": {"A": {"length": 1, "tracks": [{"property": "position", "keys": [{"t": 0, "value": [1e39, 0]}]}]}}})")}},
            "--level 1", {"Hak.json", "states.A.tracks[0].keys[0].value", "1e+39"}),
        broken("WallMaterialBroken", {{"Material/Duvar.json", text(R"({"color": [2, 0, 0, 1]})")}},
               "--level 1", {"Duvar.json", "key 'color'", "0 to 1"}),
        broken("WinSoundBroken", {{"Music/Win.wav", text("RIFF but not a wave")}}, "--level 1",
               {"Win.wav"}),
        // --- numbers outside their contract
        broken("PositionBeyondFloat",
               {{"Scenes/Level12.json",
                 text(levelScene(R"({"name": "Far", "position": [1e39, 0]})"))}},
               "--scene-file DIR/Scenes/Level12.json",
               {"Level12.json", "object 'Far'", "field 'position'", "1e+39"}),
        broken("ShotsThatWrap",
               {{levelBase, shippedWith(levelBase, "GameManager",
                                        [](json& o) {
                                            // This is 2^64 - 1, which would turn into -1 if cut
                                            // down to a signed 32-bit number. The ULL suffix makes
                                            // the JSON value unsigned, so the file holds all 20
                                            // digits and the message can be checked for them.
                                            componentOf(o, "GameManager")["VurusHakki"] =
                                                json(18446744073709551615ULL);
                                        })}},
               "--level 1",
               {"object 'Level/GameManager'", "field 'GameManager.VurusHakki'",
                "18446744073709551615"}),
        broken("BuildIndexAtTheTop",
               {{"Scenes/Top.json", text(R"({"buildIndex": 2147483647, "objects": []})")}},
               "--scene-file DIR/Scenes/Top.json",
               {"Top.json", "field 'buildIndex'", "2147483647"}),
        broken(
            "ParticleRateHuge",
            {{"Scenes/Fx.json",
              text(
                  R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "rate": 4294967296}]}]})")}},
            "--scene-file DIR/Scenes/Fx.json",
            {"Fx.json", "object 'Fx'", "field 'ParticleSystem.rate'", "4294967296"}),
        broken(
            "ParticleRateAboveItsCap",
            {{"Scenes/Fx.json",
              text(
                  R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "rate": 200000}]}]})")}},
            "--scene-file DIR/Scenes/Fx.json", {"field 'ParticleSystem.rate'", "at most 100000"}),
        broken(
            "ParticleCapHuge",
            {{"Scenes/Fx.json",
              text(
                  R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "maxParticles": 50000}]}]})")}},
            "--scene-file DIR/Scenes/Fx.json",
            {"field 'ParticleSystem.maxParticles'", "at most 10000"}),
        broken(
            "RadiusBeyondFloat",
            {{"Scenes/Ring.json",
              text(
                  R"({"objects": [{"name": "Ring", "components": [{"type": "CircleCollider", "radius": 1e39}]}]})")}},
            "--scene-file DIR/Scenes/Ring.json",
            {"object 'Ring'", "field 'CircleCollider.radius'"}),
        broken(
            "FontSizeHuge",
            {{"Scenes/Big.json",
              text(
                  R"({"objects": [{"name": "Big", "components": [{"type": "Text", "fontSize": 100000}]}]})")}},
            "--scene-file DIR/Scenes/Big.json",
            {"object 'Big'", "field 'Text.fontSize'", "at most 500"}),
        broken("ChildrenNestedThirtyThousandDeep",
               {{"Scenes/Deep.json", text(R"({"objects": [)" + nestedChildren(30000) + "]}")}},
               "--scene-file DIR/Scenes/Deep.json",
               {"Deep.json", "nests deeper than 512 levels at line 1"}),
        broken("ChildrenNestedTooDeep",
               {{"Scenes/Deep.json", text(R"({"objects": [)" + nestedChildren(150) + "]}")}},
               "--scene-file DIR/Scenes/Deep.json", {"Deep.json", "nest more than 100 deep"}),
        broken(
            "DeepValue",
            {{"Scenes/Deep.json",
              text(
                  R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "orthographicSize": )" +
                  std::string(400, '[') + std::string(400, ']') + "}]}]}")}},
            "--scene-file DIR/Scenes/Deep.json",
            {"object 'Cam'", "field 'Camera.orthographicSize'", "[[[...]]]"}),
        broken(
            "NumberBeyondADouble",
            {{"Scenes/Big.json", text(R"({"objects": [{"name": "A", "position": [1e400, 0]}]})")}},
            "--scene-file DIR/Scenes/Big.json",
            {"Big.json", "not valid JSON at line 1, column 41", "1e400"}),
        broken("NotJson",
               {{"Scenes/Bad.json", text("{\n  \"objects\": [\n    {\"name\": \"A\",]\n}")}},
               "--scene-file DIR/Scenes/Bad.json",
               {"Bad.json", "not valid JSON at line 3, column 18"}),
        // --- more kinds of broken file
        broken("NoSoundService",
               {{levelBase, shippedWith(levelBase, "Level",
                                        [](json& o) {
                                            // Must be a reference: a copy would lose the erasures.
                                            json& kids = o["children"];
                                            // Goes from the back, because erasing an entry shifts
                                            // those after it, and these have already been looked
                                            // at. With three children the body sees 2, 1, 0; the
                                            // test comes before the decrement, so the unsigned
                                            // index is never used after passing zero. A child
                                            // without a template reads as "" and stays.
                                            for (size_t i = kids.size(); i-- > 0;)
                                                if (kids[i].value("template", "") ==
                                                    "Prefabs/SoundManager")
                                                    kids.erase(i);
                                        })}},
               "--scene-file " + std::string(TEST_SCENES) + "/level_open.json",
               {"GameManager needs a SoundManager in the scene"}),
        broken("ObjectListNotAList", {{"Scenes/Odd.json", text(R"({"objects": {"name": "A"}})")}},
               "--scene-file DIR/Scenes/Odd.json",
               {"Odd.json", "a scene file holds {\"objects\": [...]}"}),
        broken("UnknownComponent",
               {{"Scenes/Odd.json",
                 text(R"({"objects": [{"name": "A", "components": [{"type": "Wobbler"}]}]})")}},
               "--scene-file DIR/Scenes/Odd.json",
               {"Odd.json", "object 'A'", "component 'Wobbler': unknown component type"}),
        broken(
            "ReferenceToNothing",
            {{"Scenes/Odd.json",
              text(
                  R"({"objects": [{"name": "A", "components": [{"type": "ScrollView", "content": {"ref": "A/Nope"}}]}]})")}},
            "--scene-file DIR/Scenes/Odd.json",
            {"object 'A'", "field 'ScrollView.content'", "no object at path 'A/Nope'"}),
        broken(
            "TemplateHoldingItself",
            {{"Prefabs/Loop.json",
              text(
                  R"({"objects": [{"name": "Loop", "children": [{"template": "Prefabs/Loop"}]}]})")},
             {"Scenes/Odd.json", text(R"({"objects": [{"template": "Prefabs/Loop"}]})")}},
            "--scene-file DIR/Scenes/Odd.json", {"Loop.json", "templates nest too deeply"}),
        broken(
            "EdgePointsOnOneSpot",
            {{"Scenes/Odd.json",
              text(
                  R"({"objects": [{"name": "E", "components": [{"type": "EdgeCollider", "points": [[0, 0], [0, 0]]}]}]})")}},
            "--scene-file DIR/Scenes/Odd.json",
            {"object 'E'", "field 'EdgeCollider.points'", "lie on top of each other"}),
        broken("TextTooLong",
               {{"Scenes/Odd.json",
                 text(R"({"objects": [{"name": "T", "components": [{"type": "Text", "text": ")" +
                      std::string(20000, 'x') + R"("}]}]})")}},
               "--scene-file DIR/Scenes/Odd.json",
               {"object 'T'", "field 'Text.text'", "at most 10000 bytes"}),
        broken("LongNamesQuotedShort",
               {{"Scenes/Odd.json",
                 text(R"({"objects": [{"name": ")" + std::string(20000, 'x') +
                      R"(", "components": [{"type": "SpriteRenderer", "sprite": ")" +
                      std::string(20000, 'y') + R"("}]}]})")}},
               "--scene-file DIR/Scenes/Odd.json",
               {"Odd.json", "object 'xxxxxxxxxx", "x...', field 'SpriteRenderer.sprite'",
                "resource path 'yyyyyyyyyy"}),
        broken("LineWithTooManyPoints",
               {{"Scenes/Odd.json",
                 [] {
                     // Built in code because the list is too long to write out as text.
                     json points = json::array();
                     // 20001 points are well past the stated limit of 10000. The first coordinate
                     // grows with `i`, so no two points coincide and the count is the one thing
                     // wrong with the line.
                     for (int i = 0; i < 20001; ++i) points.push_back({i, 0, 0});
                     // The braces decide the shape: a list made up of pairs that start with a
                     // string becomes a JSON object, any other list an array. The extra pair of
                     // braces around the single object and around the single component is what
                     // makes "objects" and "components" arrays of one.
                     return json{
                         {"objects",
                          {{{"name", "L"},
                            {"components", {{{"type", "LineRenderer"}, {"points", points}}}}}}}}
                         .dump();
                 }}},
               "--scene-file DIR/Scenes/Odd.json",
               {"object 'L'", "field 'LineRenderer.points'", "at most 10000 points"}),
        broken(
            "ScrollContentOutsideItsView",
            {{"Scenes/Odd.json",
              text(
                  R"({"objects": [{"name": "V", "components": [{"type": "ScrollView", "content": {"ref": "Other"}}]}, {"name": "Other"}]})")}},
            "--scene-file DIR/Scenes/Odd.json",
            {"object 'V'", "field 'ScrollView.content'", "descendant"}),
        broken(
            "BodyOfAnUnknownKind",
            {{"Scenes/Odd.json",
              text(
                  R"({"objects": [{"name": "B", "components": [{"type": "Rigidbody", "bodyType": "floating"}]}]})")}},
            "--scene-file DIR/Scenes/Odd.json",
            {"object 'B'", "field 'Rigidbody.bodyType'", "unknown body type"}),
        noGameAtAll("BuildListBroken", {{"build.json", text(R"({"scenes": [1, 2]})")}},
                    "--scene-file " + std::string(TEST_SCENES) + "/frame_order.json",
                    {"build.json", "every entry must be a string"}),
        broken("MissingTemplate",
               {{"Scenes/Odd.json", text(R"({"objects": [{"template": "Prefabs/Nowhere"}]})")}},
               "--scene-file DIR/Scenes/Odd.json",
               {"Odd.json", "no template at resource path 'Prefabs/Nowhere'"}),
        broken(
            "MissingSoundClip",
            {{"Scenes/Odd.json",
              text(
                  R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "Music/Nothing"}]}]})")}},
            "--scene-file DIR/Scenes/Odd.json",
            {"object 'S'", "field 'AudioSource.clip'",
             "no sound clip at resource path 'Music/Nothing'"}),
        broken(
            "AnimationOfAnUnknownProperty",
            {{"Anims/Player.json",
              text(
                  R"({"defaultState": "A", "states": {"A": {"length": 1, "tracks": [{"property": "wobble", "keys": [{"t": 0, "value": 1}]}]}}})")}},
            "--level 1",
            {"Player.json", "states.A.tracks[0].property", "unknown property 'wobble'"}),
        broken(
            "AnimationEventOfNoAction",
            {{"Anims/Alanlar.json",
              text(
                  R"({"defaultState": "A", "states": {"A": {"length": 1, "events": [{"t": 0.5, "call": "GameManager.Explode"}]}}})")}},
            "--level 1", {"Alanlar.json", "states.A.events[0].call", "has no action 'Explode'"}),
        broken(
            "ParticleBurstTooBig",
            {{"KalkanPatlama.json",
              text(
                  R"({"objects": [{"name": "K", "components": [{"type": "ParticleSystem", "bursts": [{"time": 0, "count": 5000000}]}]}]})")}},
            "--level 1",
            {"KalkanPatlama.json", "field 'ParticleSystem.bursts'", "from 0 to 10000"}),
        // --- faults of a running scene that the game rides out
        riddenOut("LineBetweenBallsOnOneSpot",
                  {{"Scenes/Level12.json",
                    text(levelScene(R"J({"template": "Prefabs/LevelBase", "name": "Level"},
              {"name": "Ring", "children": [
                {"name": "Ball (1)", "tag": "Gecerli", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Ball"}, {"type": "CircleCollider", "radius": 0.5, "isTrigger": true}, {"type": "Toplar", "Gecilebilir": true}, {"type": "Line"}]},
                {"name": "Ball (2)", "tag": "Gecerli", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Ball"}, {"type": "CircleCollider", "radius": 0.5, "isTrigger": true}, {"type": "Toplar", "Gecilebilir": true}, {"type": "Line", "SonObject": true}]}]})J"))}},
                  "--scene-file DIR/Scenes/Level12.json --tap 1.5"),
        riddenOut("ColourSchemeOfNone",
                  {{levelBase,
                    shippedWith(levelBase, "GameManager",
                                [](json& o) { componentOf(o, "GameManager")["LevelRengi"] = 6; })}},
                  "--scene-file " + std::string(TEST_SCENES) + "/level_open.json --tap 1.5"),
        riddenOut("NegativeShots",
                  {{levelBase, shippedWith(levelBase, "GameManager",
                                           [](json& o) {
                                               // Negative but within the range of an int, so unlike
                                               // the value in ShotsThatWrap it is expected to load
                                               // and play to the end without a message.
                                               componentOf(o, "GameManager")["VurusHakki"] = -5;
                                           })}},
                  "--scene-file " + std::string(TEST_SCENES) + "/level_open.json --tap 1.5"),
    };
}

// Each row of the table is run once in either mode.
enum class Mode { Headless, Window };

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as Mode. Without it a failure would show the raw bytes or number of the
// value.
void PrintTo(Mode mode, std::ostream* out) {
    *out << (mode == Mode::Window ? "window" : "headless");
}

// The parameter is an index into the table rather than the case itself, which keeps it cheap to
// copy and readable in the test output.
class BrokenFiles : public testing::TestWithParam<std::tuple<size_t, Mode>> {};

// Works on its own copy of `s`. `from` must not be empty: an empty string is found at every
// position and the loop would never end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, not inside it, so a folder path that itself
    // contains DIR is not expanded again.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

// Writes the broken files, runs the program once, then judges the exit status, the error output,
// the progress file and the trace, in that order. The early returns matter: a case that is ridden
// out ends after the status checks, and the trace is searched just for windows that should go on.
TEST_P(BrokenFiles, StopWithOneClearMessageAndNeverCrash) {
    // Built once for the whole process, so the reference taken from it below stays valid for the
    // length of the test.
    static const std::vector<BrokenCase> all = cases();
    const BrokenCase& c = all[std::get<0>(GetParam())];
    const bool window = std::get<1>(GetParam()) == Mode::Window;
    TempDir dir;
    // The generators run here, before the program starts, so that it finds the files already in
    // place.
    for (const File& f : c.files) dir.write(f.path, f.content());
    const std::string trace = dir.file("trace.jsonl"), prefs = dir.file("prefs.json");
    // Long enough for the taps, and for the main page to come up after the message; a window
    // on a busy machine may stall for seconds between two frames.
    const bool taps = c.args.find("--tap") != std::string::npos;
    // The longer times depend on --tap alone; a case with just a --press would get the short run.
    const char* seconds = !taps ? " --seconds 1.5" : window ? " --seconds 12" : " --seconds 5";
    // DIR is replaced in the case's own arguments before the rest is added. The folder with the
    // broken files is handed over as the asset folder, and progress and trace go to files of this
    // test, so runs don't share them.
    const std::string args = replaceAll(c.args, "DIR", dir.path()) + " --assets " + dir.path() +
                             " --prefs " + prefs + " --trace " + trace + seconds +
                             (window ? "" : " --headless");
    // A hang shows as status 124 rather than as a stuck test.
    const ProgramRun run =
        runGame(args, "timeout -k 5 60" + (window ? " " + windowEnv() : std::string()));
    ASSERT_NE(run.status, 124) << "hung";
    // By shell convention a status of 128 + n means signal n: 134 is an abort and 139 a
    // segmentation fault. These checks are fatal, since the output of such a run says nothing
    // about the message.
    ASSERT_LT(run.status, 128) << "ended by a signal: " << run.errors;
    // The message and the kept key of such a case are not looked at.
    if (c.played) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        return;
    }
    // Windows are held to status 2 as well, though they go on after the message. The trace is
    // printed to show how far the run came, without the event kinds left out below. FAIL leaves
    // the test at once.
    if (run.status != 2) {
        std::string events;
        for (const json& e : traceOf(trace))
            if (e["event"] != "text" && e["event"] != "flag" && e["event"] != "hak")
                events += e.dump() + "\n";
        FAIL() << "status " << run.status << ", errors: " << run.errors << "\ntrace:\n" << events;
    }
    // With no line break at all, find gives npos and the whole output is taken; empty output gives
    // an empty line, which then fails the prefix check.
    const std::string first = run.errors.substr(0, run.errors.find('\n'));
    // The number of lines is checked for headless runs alone; in a window the first line is
    // checked and others may follow.
    if (!window) {
        EXPECT_EQ(lineCount(run.errors), 1) << run.errors;
    }
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix.
    EXPECT_EQ(first.rfind("game: ", 0), 0u) << first;
    // The limit also covers names of 20000 characters, as in LongNamesQuotedShort, so the program
    // has to shorten what it quotes.
    EXPECT_LT(first.size(), 400u) << "a short message: " << first;
    for (const std::string& part : c.message)
        EXPECT_NE(first.find(part), std::string::npos)
            << "'" << part << "' missing from: " << first;
    if (!c.keptKey.empty()) {
        std::ifstream in(prefs);
        // Parsing without exceptions turns a missing or damaged progress file into a value that is
        // not an object. That reads as 0 below and fails the check with its own text instead of an
        // exception.
        const json store = json::parse(in, nullptr, false);
        EXPECT_EQ(store.is_object() ? store.value(c.keptKey, 0) : 0, 1)
            << "the progress made before is kept";
    }
    if (!window || c.noGame) return;
    // The window goes on: the message is traced and the main page comes up after it.
    const std::vector<json> events = traceOf(trace);
    // The size serves as "not found yet"; the loop stops at the first error event because the
    // value then changes.
    size_t error = events.size();
    for (size_t i = 0; i < events.size() && error == events.size(); ++i)
        if (events[i]["event"] == "error") error = i;
    ASSERT_LT(error, events.size()) << "no error event";
    // The search starts at the error, so a main page shown earlier in the run does not count.
    // "name" is read for scene events alone: the && guards it, and reading a key that is absent
    // from a const JSON object is undefined.
    bool mainPage = false;
    for (size_t i = error; i < events.size(); ++i)
        mainPage = mainPage || (events[i]["event"] == "scene" && events[i]["name"] == "AnaSayfa");
    EXPECT_TRUE(mainPage) << "the main page after the error";
}

// The range follows the size of the table, so a new row is picked up in both modes without a
// change here.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFiles,
                         testing::Combine(testing::Range<size_t>(0, cases().size()),
                                          testing::Values(Mode::Headless, Mode::Window)),
                         [](const testing::TestParamInfo<std::tuple<size_t, Mode>>& param) {
                             // Static, as this function is called for every parameter and would
                             // otherwise build the table each time. Index 0 in a window gives the
                             // name "NoBackground_window"; the suffix keeps the two runs of a row
                             // apart.
                             static const std::vector<BrokenCase> all = cases();
                             return std::string(all[std::get<0>(param.param)].name) +
                                    (std::get<1>(param.param) == Mode::Window ? "_window"
                                                                              : "_headless");
                         });
