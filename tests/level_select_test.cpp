// The level select page: locked and unlocked buttons from the stored progress, the "N/130" label,
// the list's scroll position, the level a button loads, the tall-screen scaling, the back button,
// the marks on the buttons and a locked level's answer to a tap.
#include "frontend/level_select.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include "app/runner.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "hud/ui_manager.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Runs one headless game on the level select scene and gives tests short ways to look at it. The
// members are destroyed in reverse order: the trace goes before the session whose engine it was
// made from, and the folder with the prefs file goes last.
struct Page {
    TempDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<TraceLog> trace;
    explicit Page(const std::string& prefs = "{}", int w = 1080, int h = 1920,
                  std::vector<std::string> assets = {}) {
        // The prefs must be on disk before the session is built with their path. The unnamed
        // stream is destroyed at the end of this statement, which flushes and closes the file.
        std::ofstream(dir.file("prefs.json")) << prefs;
        Options o;
        o.headless = true;
        o.scene = "LevelSelect";
        o.prefsPath = dir.file("prefs.json");
        o.width = w;
        o.height = h;
        o.assetFolders = std::move(assets);
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
        session->frame();
    }
    eng::Engine& engine() { return session->engine(); }
    // Looks a button up by its exact object name, such as "Level (29)", and keeps the first match.
    // The result is null if no object has that name, so callers must be sure of the level or
    // check.
    eng::GameObject* button(int level) {
        eng::GameObject* found = nullptr;
        engine().forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == "Level (" + std::to_string(level) + ")") found = &o;
        });
        return found;
    }
    eng::Text* label(int level) {
        return button(level)->findChild("Text")->getComponent<eng::Text>();
    }
    float scroll() {
        return engine()
            .find("Scroll View")
            ->getComponent<eng::ScrollView>()
            ->verticalNormalizedPosition();
    }
    std::string progress() { return engine().find("Progress")->getComponent<eng::Text>()->text(); }
};

// A small fixture level written into `pack` as the scene of level `number` (its build index comes
// from the build list).
void writeFixtureLevel(const TempDir& pack, int number) {
    std::ifstream in(fixtureFolder() + "/level_ballthenwall.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    scene["name"] = "Level" + std::to_string(number);
    scene.erase("buildIndex");
    pack.write("Scenes/Level" + std::to_string(number) + ".json", scene.dump());
}

}  // namespace

TEST(LevelSelect, AFreshInstallOpensOnlyLevelOne) {
    Page page;
    EXPECT_TRUE(page.button(1)->getComponent<eng::Button>()->interactable);
    EXPECT_EQ(page.label(1)->color(), (eng::Color{1, 1, 1, 1}));
    for (int level : {2, 3, 10, 27, 130}) {
        EXPECT_FALSE(page.button(level)->getComponent<eng::Button>()->interactable) << level;
        EXPECT_EQ(page.label(level)->color(), (eng::Color{1, 1, 1, 0.2f})) << level;
    }
    EXPECT_EQ(page.progress(), "0/130");
    EXPECT_FLOAT_EQ(page.scroll(), 1) << "the top of the list";
    // The prefs given were empty, so opening the page must itself have stored that level 1 is
    // unlocked.
    EXPECT_EQ(page.engine().prefs().getInt("1Unlocked"), 1);
    EXPECT_EQ(page.label(130)->text(), "130");
    EXPECT_EQ(page.label(1)->fontSize(), 23);
}

TEST(LevelSelect, TheListOpensWhereTheLastWinWas) {
    // Won level 10, then replayed and won level 3: levels up to 11 stay unlocked.
    std::string prefs = "{\"LastLevelNumber\": 3";
    for (int n = 1; n <= 11; ++n) prefs += ", \"" + std::to_string(n) + "Unlocked\": 1";
    prefs += "}";
    Page page(prefs);
    // The label follows LastLevelNumber, 3, and not the highest unlocked level, 11.
    EXPECT_EQ(page.progress(), "3/130");
    // 127 is 130 - 3. The expression gives 127 * 20 / 10 = 254, and 254 / 260 is about 0.977, a
    // little below the top. With no wins the same sum is 130 * 20 / 10 / 260 = 1, which is what a
    // fresh install shows.
    EXPECT_NEAR(page.scroll(), ((127.0f * 20) / 10) / 260, 1e-5);
    for (int level = 1; level <= 11; ++level)
        EXPECT_TRUE(page.button(level)->getComponent<eng::Button>()->interactable) << level;
    // A level pack whose build list ends at level 10: level 11 stays locked whatever the progress.
    TempDir pack;
    // Splash takes index 0 of the build list, so "LevelN" stands at index N. The array is left
    // open here and closed when the file is written, after the two pages that follow the levels.
    std::string build = R"({ "scenes": ["Splash")";
    for (int n = 1; n <= 10; ++n) build += ", \"Level" + std::to_string(n) + "\"";
    pack.write("build.json", build + R"(, "AnaSayfa", "LevelSelect"] })");
    Page shortPack(prefs, 1080, 1920, {pack.path()});
    EXPECT_TRUE(shortPack.button(10)->getComponent<eng::Button>()->interactable);
    EXPECT_FALSE(shortPack.button(11)->getComponent<eng::Button>()->interactable)
        << "unlocked, but the game has no scene for it";
}

TEST(LevelSelect, AButtonsNumberIsItsPlaceInItsSet) {
    TempDir extra;
    writeFixtureLevel(extra, 29);
    Page page(R"({"29Unlocked": 1})", 1080, 1920, {extra.path()});
    eng::GameObject* third = page.button(29);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->siblingIndex(), 2);
    // The number is the set's first level plus the button's place among its siblings: 27 + 2 = 29.
    auto* manager = third->getComponent<LevelButtonsManager>();
    EXPECT_EQ(manager->LevelSerisi, 27);
    EXPECT_EQ(manager->SimdikiSahne, 29);
    EXPECT_EQ(page.label(29)->text(), "29");
    ASSERT_TRUE(third->getComponent<eng::Button>()->interactable);
    // click() works the button without the pointer. The sound is already in the trace when it
    // returns, while the new scene is looked for after one more frame.
    third->getComponent<eng::Button>()->click();
    size_t clicks = 0;
    for (auto& e : page.trace->of("sound")) clicks += e["clip"] == "Music/Click";
    EXPECT_EQ(clicks, 1u);
    page.session->frame();
    EXPECT_EQ(page.engine().sceneName(), "Level29");
    EXPECT_EQ(page.engine().sceneBuildIndex(), 29);
}

TEST(LevelSelect, TallScreensDrawTheSetsSmaller) {
    struct Case {
        int w, h;
        float scale;
    };
    // Height over width is 2 for the first screen, about 1.78 for the second and 2.5 for the
    // third. The first and the third get the same 0.85, so the scale does not keep shrinking as
    // the screen gets taller.
    for (const Case c : {Case{900, 1800, 0.85f}, Case{1080, 1920, 1}, Case{800, 2000, 0.85f}}) {
        Page page("{}", c.w, c.h);
        for (int s = 1; s <= 5; ++s)
            EXPECT_FLOAT_EQ(page.engine().find("LevelSet" + std::to_string(s))->localScale().x,
                            c.scale)
                << c.w << "x" << c.h;
    }
}

TEST(LevelSelect, TheBackButtonGoesToTheMainPageWithoutAClick) {
    Page page;
    page.engine().find("Back")->getComponent<eng::Button>()->click();
    page.session->frame();
    EXPECT_EQ(page.engine().sceneName(), "AnaSayfa");
    // "Music/Click" is the clip a level button plays. The loop also passes when the trace holds no
    // sound.
    for (auto& e : page.trace->of("sound")) EXPECT_NE(e["clip"], "Music/Click");
}

TEST(LevelSelect, ButtonsShowALockATickOrTheNextLevelToPlay) {
    struct Case {
        const char* name;
        std::string prefs;
        int next;
        std::vector<int> won;
    };
    const Case cases[] = {
        {"a fresh install", "{}", 1, {}},
        {"levels 1 and 2 won",
         R"({"1Done": 1, "2Done": 1, "2Unlocked": 1, "3Unlocked": 1, "LastLevelNumber": 2})",
         3,
         {1, 2}},
        // Level 1 replayed and lost since: level 2 stays next; what was won keeps its tick.
        {"level 1 won, 2 open", R"({"1Done": 1, "2Unlocked": 1, "LastLevelNumber": 1})", 2, {1}},
    };
    for (const Case& c : cases) {
        Page page(c.prefs);
        page.session->frame();  // the marks go on after every button has started
        for (int level = 1; level <= 12; ++level) {
            eng::GameObject* b = page.button(level);
            const bool open = b->getComponent<eng::Button>()->interactable;
            const bool won = std::find(c.won.begin(), c.won.end(), level) != c.won.end();
            EXPECT_EQ(b->findChild("Lock")->activeSelf(), !open) << c.name << ", level " << level;
            EXPECT_EQ(b->findChild("Done")->activeSelf(), won) << c.name << ", level " << level;
            EXPECT_EQ(b->findChild("Next")->activeSelf(), level == c.next)
                << c.name << ", level " << level;
            const eng::Color plate = b->getComponent<eng::Image>()->color();
            // Checks both directions at once: alpha 1 on the next level, and another alpha on the
            // rest, won levels included.
            EXPECT_EQ(plate.a == 1, level == c.next)
                << c.name << ": only the next level's plate is lit, " << level;
        }
    }
}

TEST(LevelSelect, ATapOnALockedLevelShakesItAndSoundsButLoadsNothing) {
    Page page;
    page.session->frame();
    // Presses and releases at the button's centre on the screen, with a frame after each, so the
    // press and the release reach the game in separate frames.
    auto tap = [&](int level) {
        const eng::Rect r = eng::screenRect(*page.button(level));
        auto& input = eng::pointerInput(page.engine());
        input.down(r.center());
        page.session->frame();
        input.up(r.center());
        page.session->frame();
    };
    // Counts over the whole trace, so a later tap that is not refused leaves the number as it was.
    auto lockedSounds = [&] {
        size_t n = 0;
        for (auto& e : page.trace->of("sound")) n += e["clip"] == "Music/Locked";
        return n;
    };
    tap(3);
    EXPECT_EQ(page.button(3)->getComponent<eng::Animator>()->currentState(), "Shake");
    EXPECT_EQ(lockedSounds(), 1u);
    for (int i = 0; i < 30; ++i) page.session->frame();
    EXPECT_EQ(page.button(3)->getComponent<eng::Animator>()->currentState(), "Still")
        << "a short shake";
    EXPECT_FLOAT_EQ(page.button(3)->localRotation(), 0) << "and it ends upright";
    EXPECT_EQ(page.engine().sceneName(), "LevelSelect");
    tap(1);  // an open level loads, with no shake and no refusal
    EXPECT_EQ(lockedSounds(), 1u);
    // The button can still be looked up here: the page stays loaded until the next frame brings in
    // Level1.
    EXPECT_EQ(page.button(1)->getComponent<eng::Animator>()->currentState(), "Still");
    page.session->frame();
    EXPECT_EQ(page.engine().sceneName(), "Level1");
}

// A level pack whose build list names Level13 but holds no scene for it: the level select page
// keeps its button locked whatever the progress says, Next on level 12 goes to the level select
// page, and the command line's --level 13 stops with one message and exit status 2.
TEST(LevelSelect, ALevelWithoutASceneFileIsPlayableNowhere) {
    // A level pack that lists one level more than the game has scenes for: Level131.
    TempDir pack;
    writeFixtureLevel(pack, 130);
    nlohmann::json list = {{"scenes", {"Splash"}}};
    // Splash is at index 0, so Level131 gets index 131 although the only scene written into the
    // pack is Level130.
    for (int n = 1; n <= 131; ++n) list["scenes"].push_back("Level" + std::to_string(n));
    list["scenes"].push_back("AnaSayfa");
    list["scenes"].push_back("LevelSelect");
    pack.write("build.json", list.dump());

    Page page(R"({"12Unlocked": 1, "13Unlocked": 1})", 1080, 1920, {pack.path()});
    EXPECT_TRUE(page.button(12)->getComponent<eng::Button>()->interactable);
    // hasScene answers for the scene itself and not for its entry in the build list: both names
    // are listed, and Level131 still gives false.
    EXPECT_TRUE(page.session->engine().hasScene("Level130"));
    EXPECT_FALSE(page.session->engine().hasScene("Level131"))
        << "in the build list, but there is no scene";

    Options o;
    o.headless = true;
    o.assetFolders = {pack.path()};
    o.scene = "Level130";
    GameSession level(o);
    level.frame();
    // Level 131 would be next and has no scene, so the game falls back to the level select page.
    // The change shows after another frame.
    level.engine().find("UI")->getComponent<UiManager>()->GoNextLevel();
    level.frame();
    EXPECT_EQ(level.engine().sceneName(), "LevelSelect");

    const std::string err = pack.file("stderr.txt");
    const std::string command = std::string(GAME_BINARY) +
                                " --headless --scene Level131 --seconds 1 --assets " + pack.path() +
                                " 2> " + err;
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, which has to be decoded. A run ended by a signal becomes -1
    // and cannot pass for the expected 2.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    const std::string text = readFile(err);
    EXPECT_NE(text.find("'Level131' has no scene file"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}
