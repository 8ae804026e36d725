// The level's controls and label: camera fitting, the label's text and colour, the pause hook,
// the panel actions and the sound switch.
#include <gtest/gtest.h>

#include "app/runner.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/key_input.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "hud/ui_manager.h"
#include "level/game_manager.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// Plays a level headless for the tests of its controls, and traces it. The fixture level is used
// unless the options name a scene file. Tests change the level's fields before the first frame,
// since the label and camera take their values as the level starts, and then drive the controls
// through UiManager, the pointer or the keys. Game state such as GamePlaying and _hak is static,
// so it is read from the class and not from an object.
struct Hud {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<TraceLog> trace;
    explicit Hud(Options o) {
        o.headless = true;
        if (o.sceneFile.empty()) o.sceneFile = fixtureFolder() + "/level_ballthenwall.json";
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
    }
    Hud() : Hud(Options{}) {}
    eng::Engine& engine() { return session->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame();
    }
    // Looked up on every call and dereferenced without a check: the current scene must have a UI
    // object with this component, and the reference must not be kept across a scene load.
    UiManager& ui() { return *engine().find("UI")->getComponent<UiManager>(); }
    // Gives the first object of that name, hidden ones included, so the pause panel can be found
    // before it is shown; null if there is none.
    eng::GameObject* object(const std::string& name) {
        eng::GameObject* found = nullptr;
        engine().forEachObject([&](eng::GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        return found;
    }
    size_t clicks() const {
        size_t n = 0;
        for (auto& e : trace->of("sound")) n += e["clip"] == "Music/Click";
        return n;
    }
};

Options screen(int w, int h) {
    Options o;
    o.width = w;
    o.height = h;
    return o;
}

}  // namespace

TEST(Hud, TheCameraFitsTallScreens) {
    struct Case {
        int w, h;
        float viewSize;
        bool backdropScaled;
    };
    // 0.4 passes the second test too and ends at 19.6; 0.75 keeps the scene's values.
    const Case cases[] = {{800, 2000, 19.6f, true},
                          {1000, 2000, 17.6f, true},
                          {1080, 1920, 17.6f, true},
                          {1200, 2000, 15.6f, true},
                          {1500, 2000, 12, false}};
    // The ratios of width to height are 0.4, 0.5, 0.5625, 0.6 and 0.75. The view grows as the
    // screen gets narrower, and the backdrop is enlarged in every case where the view is.
    for (const Case& c : cases) {
        Hud hud(screen(c.w, c.h));
        hud.frames(1);
        EXPECT_FLOAT_EQ(
            hud.engine().find("Main Camera")->getComponent<eng::Camera>()->orthographicSize,
            c.viewSize)
            << c.w << "x" << c.h;
        EXPECT_EQ(hud.engine().find("Backimg")->localScale() == (eng::Vec3{5, 5, 5}),
                  c.backdropScaled);
    }
}

TEST(Hud, TheLevelLabelReadsTheLevelInTheDevicesLanguage) {
    struct Case {
        const char* lang;
        int level;
        const char* text;
    };
    for (const Case c :
         {Case{"tr", 1, "Bölüm 1"}, Case{"en", 130, "Level 130"}, Case{"de", 7, "Bölüm 7"}}) {
        // One folder per case, declared before the level so that the scene file exists for as long
        // as the session does.
        TempDir dir;
        std::ifstream in(fixtureFolder() + "/level_ballthenwall.json");
        nlohmann::json scene = nlohmann::json::parse(in);
        // The label takes its number from the build index, so changing that in a copy of the
        // fixture is enough to pose as another level.
        scene["buildIndex"] = c.level;
        Options o;
        o.lang = c.lang;
        o.sceneFile = dir.write("level.json", scene.dump());
        Hud hud(o);
        hud.frames(2);
        eng::GameObject* label = hud.engine().find("LevelText");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getComponent<eng::Text>()->text(), c.text);
    }
}

TEST(Hud, TheLabelTakesTheLevelsColour) {
    struct Case {
        int scheme;
        eng::Color colour;
    };
    // Scheme 6 has no colour of its own and leaves the template's. Only the alpha of 0.9 tells it
    // from the plain white of schemes 2 and 7.
    const eng::Color templateColour{1, 1, 1, 0.9f};
    const Case cases[] = {
        {1, {0, 0, 0, 1}}, {2, {1, 1, 1, 1}},   {3, {1, 0.92156863f, 0.015686275f, 1}},
        {4, {0, 0, 0, 1}}, {6, templateColour}, {7, {1, 1, 1, 1}}};
    for (const Case& c : cases) {
        Hud hud;
        // Must come before the first frames, in which the label picks its colour.
        hud.engine().find("GameManager")->getComponent<GameManager>()->LevelRengi = c.scheme;
        hud.frames(2);
        EXPECT_EQ(hud.engine().find("LevelText")->getComponent<eng::Text>()->color(), c.colour)
            << c.scheme;
    }
}

TEST(Hud, TouchingThePauseButtonPausesOnTouchDown) {
    Hud hud;
    // 40 frames, two thirds of a second, take the level past its start, so there is play to pause.
    hud.frames(40);
    ASSERT_TRUE(GameManager::GamePlaying);
    // A finger goes down on the button and stays there: the level pauses in that frame.
    const eng::GameObject* button = eng::findInterfaceObject(hud.engine(), "Pause");
    ASSERT_NE(button, nullptr);
    const eng::Vec2 at = eng::screenRect(*button).center();
    // Only queued here; the next frame handles it. The finger is not lifted before the checks, so
    // a pause that waited for a full click would fail them.
    eng::pointerInput(hud.engine()).down(at, 0);
    hud.frames(1);
    EXPECT_FALSE(GameManager::GamePlaying);
    EXPECT_EQ(hud.engine().timeScale(), 0);
    EXPECT_TRUE(hud.object("PausePanel")->activeSelf());
    eng::pointerInput(hud.engine()).up(at, 0);
    hud.frames(1);
    EXPECT_TRUE(hud.object("PausePanel")->activeSelf()) << "lifting the finger changes nothing";
    // Pausing is not a toggle: a second call must leave the level paused.
    hud.ui().PauseGame();  // a second pause while paused
    EXPECT_EQ(hud.engine().timeScale(), 0);
    EXPECT_TRUE(hud.object("PausePanel")->activeSelf());
    // Takes effect within the call, so no frame is run before the checks.
    hud.ui().Resume();
    EXPECT_TRUE(GameManager::GamePlaying);
    EXPECT_EQ(hud.engine().timeScale(), 1);
    EXPECT_FALSE(hud.object("PausePanel")->activeSelf());
}

TEST(Hud, AScriptedPressOnThePauseButtonPausesInItsFrame) {
    const std::string command =
        std::string(GAME_BINARY) + " --headless --scene-file " + fixtureFolder() +
        "/level_ballthenwall.json --seconds 1.5 --press 1.0@Pause --trace -";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    // -1 means the event has not come. Only the first of each kind is kept, so a later one cannot
    // hide a late or early pause.
    int pausedFrame = -1, scaleZeroFrame = -1;
    char line[4096];
    // The game writes one JSON object per line. A line must fit the buffer, since half an object
    // would not parse.
    while (fgets(line, sizeof line, pipe)) {
        auto j = nlohmann::json::parse(line);
        if (j["event"] == "show" && j["object"] == "PausePanel" && pausedFrame < 0)
            pausedFrame = j["frame"];
        if (j["event"] == "timescale" && j["value"] == 0 && scaleZeroFrame < 0)
            scaleZeroFrame = j["frame"];
    }
    // Waits for the game to end and also checks that it ended normally.
    EXPECT_EQ(pclose(pipe), 0);
    // Frame 1 is at 1/60 s, so the press at 1.0 s falls in frame 60.
    EXPECT_EQ(pausedFrame, 60) << "the frame of the touch-down";
    EXPECT_EQ(scaleZeroFrame, 60);
}

TEST(Hud, SoundOffThenOnLeavesEffectsOnWithOneClick) {
    Hud hud;
    hud.frames(2);
    hud.ui().SoundOff();
    // 1 stands for effects off, and the call stores it at once.
    EXPECT_EQ(hud.engine().prefs().getInt("Eff"), 1);
    EXPECT_FALSE(hud.object("SoundOn")->activeSelf());
    EXPECT_TRUE(hud.object("SoundOff")->activeSelf());
    EXPECT_EQ(hud.clicks(), 0u) << "switching off makes no click";
    hud.ui().SoundOn();
    EXPECT_EQ(hud.engine().prefs().getInt("Eff"), 0);
    EXPECT_EQ(hud.clicks(), 1u);
    EXPECT_TRUE(hud.object("SoundOn")->activeSelf());
}

TEST(Hud, TheSoundIconsFollowTheStoredSwitchAtStart) {
    struct Case {
        int eff;
        bool on, off;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}}) {
        TempDir dir;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the session opens it.
        std::ofstream(dir.file("prefs.json")) << "{\"Eff\": " << c.eff << "}";
        Options o;
        o.prefsPath = dir.file("prefs.json");
        Hud hud(o);
        hud.frames(1);
        EXPECT_EQ(hud.object("SoundOn")->activeSelf(), c.on) << "Eff " << c.eff;
        EXPECT_EQ(hud.object("SoundOff")->activeSelf(), c.off);
    }
}

TEST(Hud, RestartStartsTheSameLevelAfresh) {
    TempDir dir;
    std::ifstream in(fixtureFolder() + "/level_ballthenwall.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    scene["name"] = "Level12";
    dir.write("Scenes/Level12.json", scene.dump());
    // The copy still calls itself Level12 inside, so the check for Level13 below shows that the
    // name comes from the load and not from the file.
    dir.write("Scenes/Level13.json", scene.dump());
    nlohmann::json list = {{"scenes", {"Splash"}}};
    // Splash takes index 0, which puts each level at the index equal to its number. Only levels 12
    // and 13 need a file, as the others are never loaded.
    for (int n = 1; n <= 13; ++n) list["scenes"].push_back("Level" + std::to_string(n));
    dir.write("build.json", list.dump());  // a level's number is its build index
    Options o;
    o.assetFolders = {dir.path()};
    o.scene = "Level12";
    o.sceneFile.clear();
    o.headless = true;
    GameSession session(o);
    TraceLog trace(session.engine());
    for (int i = 0; i < 40; ++i) session.frame();
    auto* ui = session.engine().find("UI")->getComponent<UiManager>();
    // Paused first, so that the restart has a stopped clock to set going again.
    ui->PauseGame();
    ui->Restart();
    session.frame();
    EXPECT_EQ(session.engine().sceneName(), "Level12");
    EXPECT_EQ(session.engine().timeScale(), 1);
    // The new level has run one frame and play has not begun, which sets it apart from the old one
    // after its 40 frames.
    EXPECT_FALSE(GameManager::GamePlaying);
    EXPECT_EQ(GameManager::_hak, 3);
    // The earlier pointer belonged to the scene that the restart replaced, so the component is
    // fetched again.
    session.engine().find("UI")->getComponent<UiManager>()->GoNextLevel();
    session.frame();
    EXPECT_EQ(session.engine().sceneName(), "Level13") << "Level followed by 13";
    EXPECT_EQ(session.engine().sceneBuildIndex(), 13);
}

TEST(Hud, TheAimIconShowsTheLaunchersPictureUntinted) {
    Hud hud;
    auto* player = hud.engine().find("Player")->getComponent<eng::SpriteRenderer>();
    hud.frames(1);
    auto* icon = hud.engine().find("AimIcon")->getComponent<eng::Image>();
    ASSERT_NE(icon, nullptr);
    // Both checks stop the test before the pictures' paths are compared through these pointers.
    ASSERT_NE(player->sprite(), nullptr);
    EXPECT_EQ(icon->sprite, player->sprite()->path);
    EXPECT_EQ(icon->color(), (eng::Color{1, 1, 1, 1})) << "the scene's tint is half grey";
}

TEST(Hud, SpaceFiresAndEscapePausesAndResumes) {
    Hud hud;
    hud.frames(40);
    auto* keys = hud.engine().system<eng::KeyInput>();
    ASSERT_NE(keys, nullptr);
    // A press is held until the next frame handles it, so each one is followed by a frame.
    keys->press(eng::Key::Space);
    hud.frames(1);
    size_t shots = 0;
    for (auto& e : hud.trace->of("sound")) shots += e["clip"] == "Music/shoot";
    EXPECT_EQ(shots, 1u);
    // The fixture level starts with three shots and this one leaves two.
    EXPECT_EQ(GameManager::_hak, 2);
    keys->press(eng::Key::Escape);
    hud.frames(1);
    EXPECT_EQ(hud.engine().timeScale(), 0);
    EXPECT_TRUE(hud.object("PausePanel")->activeSelf());
    keys->press(eng::Key::Space);  // no shot while paused
    hud.frames(1);
    EXPECT_EQ(GameManager::_hak, 2);
    // The same key works both ways: it pauses a running level and resumes a paused one.
    keys->press(eng::Key::Escape);
    hud.frames(1);
    EXPECT_EQ(hud.engine().timeScale(), 1);
    EXPECT_FALSE(hud.object("PausePanel")->activeSelf());
}
