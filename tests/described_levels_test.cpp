// The levels shipped as descriptions (as the page ships them): every level's scene built from its
// description is the scene file make_levels wrote, value for value and kind for kind (a whole
// number stays whole); a level the asset folders have only as a description is a scene the game
// builds, and one with a scene file is read from it; a level built from its description plays
// to the same trace as from its file; a missing or broken description or palette gives one
// message naming it; a best play of a built level is watched only while the level is the same.
#include "described/described_levels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_types.h"
#include "engine/base/load_error.h"
#include "engine/io/json_file.h"
#include "engine/runtime/make_engine.h"
#include "level_tool/files.h"
#include "progress/plays.h"
#include "session_support.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

const fs::path kAssets = GAME_SOURCE_ASSETS;
const fs::path kDescriptions = fs::path(SOURCE_FOLDER) / "tools/levels";

// An asset folder of links to the game's own but for the build list and the scenes, with the
// level descriptions in Levels/ (as the page has them) and the scene files `scenes` names.
struct DescribedAssets {
    TempDir dir;
    explicit DescribedAssets(const std::vector<std::string>& build,
                             const std::vector<std::string>& scenes = {}) {
        const fs::path root = dir.path();
        for (const auto& entry : fs::directory_iterator(kAssets))
            if (entry.path().filename() != "Scenes" && entry.path().filename() != "build.json")
                fs::create_symlink(entry.path(), root / entry.path().filename());
        fs::create_directory_symlink(kDescriptions, root / "Levels");
        fs::create_directories(root / "Scenes");
        for (const std::string& scene : scenes)
            fs::copy_file(kAssets / "Scenes" / (scene + ".json"),
                          root / "Scenes" / (scene + ".json"));
        dir.write("build.json", nlohmann::json{{"scenes", build}}.dump());
    }
    std::string path() const { return dir.path(); }
};

std::string fileScene(const std::string& name) {
    return eng::readJsonFile((kAssets / "Scenes" / (name + ".json")).string(), "scene").dump();
}

}  // namespace

TEST(DescribedLevels, EveryLevelBuildsTheSceneItsFileHolds) {
    registerAllTypes();
    const DescribedAssets assets({});
    eng::Resources resources({assets.path(), kAssets.string()});
    const auto entries = levels::descriptionFiles(kDescriptions.string());
    ASSERT_EQ(entries.size(), 130u);
    const auto build = levels::buildList(kAssets.string());
    for (const levels::LevelEntry& level : entries) {
        const std::string name = "Level" + std::to_string(level.number);
        const int index =
            static_cast<int>(std::find(build.begin(), build.end(), name) - build.begin());
        // dump() tells 3 from 3.0, which the engine's whole-number fields do too.
        const nlohmann::json made = describedScene(resources, name, index);
        const nlohmann::json file = nlohmann::json::parse(fileScene(name));
        EXPECT_TRUE(made.dump() == file.dump())
            << name << " differs from its file: " << nlohmann::json::diff(file, made).dump();
    }
}

TEST(DescribedLevels, ALevelWithoutItsSceneFileIsOneTheGameBuilds) {
    registerAllTypes();
    DescribedAssets assets({"Splash", "Level1", "Level2", "Level131"}, {"Splash", "Level1"});
    eng::EngineConfig config;
    config.assetFolders = {assets.path()};
    const auto engine = eng::makeEngine(config);
    installDescribedLevels(*engine);
    EXPECT_TRUE(engine->madeScene("Level1").is_null()) << "its scene file is there: read as before";
    EXPECT_TRUE(engine->hasScene("Level2"));
    EXPECT_EQ(engine->madeScene("Level2").dump(), fileScene("Level2"));
    EXPECT_FALSE(engine->hasScene("Level131")) << "no description, no scene file";

    engine->loadScene("Level2");
    engine->applyPendingLoad();
    EXPECT_EQ(engine->sceneName(), "Level2");
    EXPECT_EQ(engine->sceneBuildIndex(), 2);
    EXPECT_TRUE(engine->sceneMade());
    EXPECT_NE(engine->find("OuterRing"), nullptr);
    engine->loadScene("Level1");
    engine->applyPendingLoad();
    EXPECT_FALSE(engine->sceneMade());
}

// Levels with each kind of piece and guide: the first two guides, turning areas, satellites, a
// time limit, the last levels.
class DescribedLevelPlay : public ::testing::TestWithParam<int> {};

TEST_P(DescribedLevelPlay, PlaysItsPlanToTheSameTraceAsFromItsFile) {
    const int number = GetParam();
    const std::string name = "Level" + std::to_string(number);
    auto play = [&](bool described) {
        Options o = headlessOptions(name);
        for (double t : planOf(number)) o.taps.push_back({t, 0.5, 0.5, {}});
        DescribedAssets assets({});
        GameSession session(o, [&](eng::Engine& e) {
            if (!described) return;
            e.resources().addFolderFirst(assets.path());
            e.addSceneSource(
                name, [&e, &name, number] { return describedScene(e.resources(), name, number); });
        });
        TraceLog trace(session.engine());
        // The plan's last tap, then time for the win to show.
        const int frames = static_cast<int>((planOf(number).back() + 5) * 60);
        for (int i = 0; i < frames; ++i) session.frame();
        EXPECT_EQ(session.engine().sceneMade(), described);
        return trace.events;
    };
    const auto fromFile = play(false);
    const auto fromDescription = play(true);
    ASSERT_FALSE(fromFile.empty());
    EXPECT_TRUE(std::any_of(fromFile.begin(), fromFile.end(), [](const nlohmann::json& e) {
        return e["event"] == "flag" && e["name"] == "GameWin" && e["value"] == true;
    })) << "its plan wins it";
    ASSERT_EQ(fromDescription.size(), fromFile.size());
    for (size_t i = 0; i < fromFile.size(); ++i)
        ASSERT_EQ(fromDescription[i].dump(), fromFile[i].dump()) << "event " << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, DescribedLevelPlay, ::testing::Values(1, 2, 12, 35, 68, 128, 130),
                         [](const testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param);
                         });

TEST(DescribedLevels, AMissingOrBrokenDescriptionOrPaletteGivesOneMessage) {
    registerAllTypes();
    TempDir dir;
    dir.write("Levels/Level1.json", "{\"shots\": 5, \"rings\": [");
    dir.write("Levels/Level2.json", "{\"shots\": 5, \"colour\": 1}");
    eng::Resources broken({dir.path(), kAssets.string()});
    expectLoadError([&] { describedScene(broken, "Level3", 3); }, "no description",
                    {"Level3", "Levels/Level3.json"});
    expectLoadError([&] { describedScene(broken, "Level1", 1); }, "no palette",
                    {"Level1.json", "Levels/palette.json"});
    dir.write("Levels/palette.json", "{\"schemes\": {}}");
    eng::Resources noSchemes({dir.path(), kAssets.string()});
    expectLoadError([&] { describedScene(noSchemes, "Level1", 1); }, "a broken palette",
                    {"palette.json", "schemes"});
    fs::copy_file(kDescriptions / "palette.json", dir.file("Levels/palette.json"),
                  fs::copy_options::overwrite_existing);
    eng::Resources good({dir.path(), kAssets.string()});
    expectLoadError([&] { describedScene(good, "Level1", 1); }, "broken JSON", {"Level1.json"});
    expectLoadError([&] { describedScene(good, "Level2", 2); }, "an unknown key",
                    {"Level2.json", "colour"});
}

TEST(DescribedLevels, ABestPlayOfABuiltLevelIsWatchedOnlyWhileTheLevelIsTheSame) {
    registerAllTypes();
    DescribedAssets assets({"Splash", "Level1", "Level2"}, {"Splash"});
    eng::EngineConfig config;
    config.assetFolders = {assets.path()};
    const auto engine = eng::makeEngine(config);
    installDescribedLevels(*engine);
    engine->loadScene("Level2");
    engine->applyPendingLoad();
    const std::string played = progress::playedSceneFingerprint(*engine);
    EXPECT_EQ(played.size(), 16u);
    EXPECT_EQ(progress::sceneFingerprint(*engine, "Level2"), played);
    EXPECT_NE(progress::sceneFingerprint(*engine, "Level1"), played);
    // The level changes (a new build): its fingerprint does too.
    engine->addSceneSource("Level2", [] {
        nlohmann::json scene = nlohmann::json::parse(fileScene("Level2"));
        scene["objects"][1]["scale"] = {7.0, 7.0, 1.0};
        return scene;
    });
    EXPECT_NE(progress::sceneFingerprint(*engine, "Level2"), played);
    // A level the game cannot make now (its description broken) has no fingerprint: no best of
    // it is offered, and asking is no error.
    engine->addSceneSource(
        "Level2", []() -> nlohmann::json { throw eng::LoadError("Levels/Level2.json: broken"); });
    EXPECT_EQ(progress::sceneFingerprint(*engine, "Level2"), "");
}
