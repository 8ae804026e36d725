// game --check: every asset opened on its own, each broken one listed with its message, the
// exit status saying whether any is broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "test_support.h"

using namespace testing_support;

namespace {

// The line of the listing about the file whose path ends with `name`.
std::string lineAbout(const std::string& listing, const std::string& name) {
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const std::string head = line.substr(0, std::min(line.find(": "), line.find(" (")));
        if (head.size() >= name.size() &&
            head.compare(head.size() - name.size(), name.size(), name) == 0)
            return line;
    }
    return {};
}

// A shipped asset's bytes.
std::string shippedBytes(const std::string& file) {
    return readFile(std::string(GAME_SOURCE_ASSETS) + "/" + file);
}

}  // namespace

TEST(Check, EveryShippedSceneTemplateAndAssetOpensOnItsOwn) {
    const ProgramRun run = runGame("--check");
    ASSERT_EQ(run.status, 0) << run.out << run.errors;
    EXPECT_NE(run.out.find(" 0 broken"), std::string::npos) << run.out;
    for (const char* file :
         {"Scenes/Level1.json", "Scenes/AnaSayfa.json", "Scenes/LevelSelect.json",
          "Scenes/Splash.json", "Prefabs/LevelBase.json", "Anims/Fade.json", "Material/Duvar.json",
          "Music/Click.wav", "Sprites/Ball.png", "Daily/Levels.json"})
        EXPECT_EQ(lineAbout(run.out, file).rfind("ok ", 0), 0u) << file << " in:\n" << run.out;
    // Templates made for a level only miss the level around them.
    for (const char* file : {"Prefabs/Pieces/Area.json", "Extra/Level.json"})
        EXPECT_NE(lineAbout(run.out, file).find("only its scene is missing"), std::string::npos)
            << run.out;
}

TEST(Check, ListsEachBrokenFileWithItsMessage) {
    struct Case {
        const char* file;
        std::string content;
        const char* verdict;  // the line's start
        const char* part;     // a part of the rest of the line
    };
    const Case cases[] = {
        {"Scenes/Good.json",
         R"({"objects": [{"name": "Cam", "components": [{"type": "Camera"}]}]})", "ok ", ""},
        {"Scenes/NotJson.json", "{\"objects\": [\n  ,]}", "broken ",
         "not valid JSON at line 2, column 3"},
        {"Scenes/NeedsALevel.json",
         R"({"objects": [{"name": "Label", "components": [{"type": "Text"}, {"type": "LevelCanvas"}]}]})",
         "broken ", "LevelCanvas needs an active object 'GameManager'"},
        {"Prefabs/ForALevel.json",
         R"({"objects": [{"name": "Label", "components": [{"type": "Text"}, {"type": "LevelCanvas"}]}]})",
         "ok ", "only its scene is missing"},
        {"Prefabs/WrongField.json",
         R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "zoom": 2}]}]})",
         "broken ", "field 'Camera.zoom': unknown field"},
        {"Anims/Short.json", R"({"defaultState": "A", "states": {"A": {"length": 0}}})", "broken ",
         "states.A.length"},
        {"Material/Odd.json", R"({"color": [2, 0, 0, 1]})", "broken ", "key 'color'"},
        {"Music/Noise.wav", "not a wave", "broken ", "Noise.wav"},
        {"Sprites/Not.png", "not a picture", "broken ", "Not.png: not a PNG picture"},
        // Whole up to its header, which is all the game reads of a picture until it draws it.
        {"Sprites/Cut.png", shippedBytes("Sprites/Ball.png").substr(0, 60), "broken ", "Cut.png"},
        // A header of a few bytes that claims a picture of 40 gigabytes.
        {"Sprites/Huge.png",
         std::string(
             "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0\0\0\0\0",
             33),
         "broken ", "100000 by 100000 pixels (at most 8192 a side)"},
        {"Daily/Levels.json", R"({"first": "2027-01-01", "palette": {}, "levels": [{"shots": 0}]})",
         "broken ", "key 'difficulty'"},
    };
    TempDir dir;
    dir.write("build.json", R"({"scenes": ["Good"]})");
    for (const Case& c : cases) dir.write(c.file, c.content);
    const ProgramRun run = runGame("--check " + dir.path());
    EXPECT_EQ(run.status, 2) << run.out;
    for (const Case& c : cases) {
        const std::string line = lineAbout(run.out, c.file);
        EXPECT_EQ(line.rfind(c.verdict, 0), 0u) << c.file << ": " << line;
        EXPECT_NE(line.find(c.part), std::string::npos) << c.file << ": " << line;
    }
    EXPECT_NE(run.out.find("checked 13 files: 10 broken"), std::string::npos) << run.out;
}

TEST(Check, ABadPathIsABadArgument) {
    const ProgramRun run = runGame("--check /no/such/folder");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lineCount(run.errors), 1) << run.errors;
    EXPECT_NE(run.errors.find("/no/such/folder"), std::string::npos) << run.errors;
}
