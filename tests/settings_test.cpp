// The settings page: each switch and the language choice kept over a restart, and each doing what
// it says in the game: music and sound effects (and the main page's sound switch setting both),
// vibration traced on a crush, a loss and a win, reduced motion taking the win burst and the level
// select's pulse and shake away with the rules and timing unchanged, and every text following the
// language chosen. The page is reached from the main page and left by its back button. It shows
// the progress code, and its keypad merges another device's code or refuses a wrong one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "frontend/code_pad.h"
#include "frontend/main_page.h"
#include "frontend/settings_page.h"
#include "level/game_manager.h"
#include "progress/results.h"
#include "services/lang.h"
#include "session_support.h"

using namespace testing_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The language choice is the texts' own state: every test leaves it as a fresh run finds it.
class Settings : public testing::Test {
protected:
    void TearDown() override { game::Lang::choose(0); }
};

std::string text(Session& s, const std::string& path) {
    eng::GameObject* o = s.engine().find(path);
    eng::Text* t = o ? o->getComponent<eng::Text>() : nullptr;
    return t ? t->text() : std::string("(no text at " + path + ")");
}

// Level 1 played by its stored plan, with `stored` in the preference file.
struct Played {
    std::vector<json> events;
    int winFrame = -1;
    size_t count(const std::string& event, const std::string& key = {},
                 const std::string& value = {}) const {
        size_t n = 0;
        for (const json& e : events)
            n += e["event"] == event && (key.empty() || e.value(key, json()) == value);
        return n;
    }
};
Played playLevel(const std::string& scene, const json& stored, std::vector<double> taps,
                 double seconds) {
    TempDir dir;
    std::ofstream(dir.file("prefs.json")) << stored.dump();
    Options o = headlessOptions("", dir.file("prefs.json"));
    if (scene.find(".json") != std::string::npos)
        o.sceneFile = scene;
    else
        o.scene = scene;
    for (double t : taps) o.taps.push_back({t, 0.5, 0.5, {}});
    Session s(o);
    s.run(seconds);
    Played p{s.trace->events, -1};
    for (const json& e : p.events)
        if (e["event"] == "flag" && e["name"] == "GameWin" && e["value"] == true && p.winFrame < 0)
            p.winFrame = e["frame"];
    return p;
}
const std::vector<double> kLevel1Plan = {1.275, 1.725};

}  // namespace

TEST_F(Settings, EachSwitchIsKeptOverARestart) {
    struct Case {
        const char* name;
        const char* key;
        bool onAtFirst;  // a fresh install
        int storedOff;   // what the key holds once switched off
    };
    for (const Case c :
         {Case{"Music", "Music", true, 1}, Case{"Effects", "Eff", true, 1},
          Case{"Haptics", "HapticsOff", true, 1}, Case{"ReducedMotion", "ReducedMotion", false, 0},
          Case{"AimLine", "AimLineOff", true, 1}}) {
        TempDir dir;
        const std::string prefs = dir.file("prefs.json");
        const std::string on = std::string(c.name) + "On", off = std::string(c.name) + "Off";
        bool expectOn = c.onAtFirst;
        for (int restart = 0; restart < 3; ++restart) {
            Session s(headlessOptions("Settings", prefs));
            s.run(0.1);
            EXPECT_EQ(s.shows(on), expectOn) << c.name << " after " << restart << " restarts";
            EXPECT_EQ(s.shows(off), !expectOn) << c.name;
            s.component<SettingSwitch>(c.name)->Toggle();
            expectOn = !expectOn;
            EXPECT_EQ(s.shows(on), expectOn) << c.name << ": the switch shows its change at once";
            EXPECT_EQ(s.engine().prefs().getInt(c.key), expectOn ? 1 - c.storedOff : c.storedOff)
                << c.name;
            s.run(0.1);  // written at the end of the frame
        }
    }
}

TEST_F(Settings, TheLanguageChosenIsKeptAndEveryTextFollowsIt) {
    TempDir dir;
    const std::string prefs = dir.file("prefs.json");
    {
        Options o = headlessOptions("Settings", prefs);
        o.lang = "tr";
        Session s(o);
        s.run(0.1);
        EXPECT_EQ(text(s, "Title"), "AYARLAR") << "a Turkish device";
        EXPECT_TRUE(s.component<LanguageChoice>("LangDevice")->selected());
        s.component<LanguageChoice>("LangEnglish")->Choose();
        s.run(0.1);
        EXPECT_EQ(text(s, "Title"), "SETTINGS") << "the page follows at once";
        EXPECT_EQ(text(s, "LangDevice/Label"), "Device");
        EXPECT_TRUE(s.component<LanguageChoice>("LangEnglish")->selected());
        EXPECT_FALSE(s.component<LanguageChoice>("LangDevice")->selected());
    }
    // Over a restart: the choice, not the device, decides.
    struct Run {
        const char* device;
        const char* choose;
        const char* level;  // level 1's label in the next run
    };
    for (const Run r : {Run{"tr", "LangEnglish", "Level 1"}, Run{"en", "LangTurkish", "Bölüm 1"},
                        Run{"tr", "LangDevice", "Bölüm 1"}, Run{"en", "LangDevice", "Level 1"}}) {
        {
            Session s(headlessOptions("Settings", prefs));
            s.run(0.1);
            s.component<LanguageChoice>(r.choose)->Choose();
            s.run(0.1);
        }
        Options o = headlessOptions("Level1", prefs);
        o.lang = r.device;
        Session s(o);
        s.run(0.2);
        EXPECT_EQ(text(s, "LevelText"), r.level) << r.choose << " on a device in " << r.device;
    }
}

TEST_F(Settings, EachSwitchDoesWhatItSaysWithTheRulesAndTimingUnchanged) {
    const Played plain = playLevel("Level1", json::object(), kLevel1Plan, 4);
    ASSERT_GT(plain.winFrame, 0);
    EXPECT_EQ(plain.count("sound", "clip", "Music/giris"), 1u) << "the intro";
    EXPECT_EQ(plain.count("sound", "clip", "Music/shoot"), 2u);
    EXPECT_GE(plain.count("vibrate", "kind", "crush"), 1u) << "vibration is on by default";
    EXPECT_EQ(plain.count("vibrate", "kind", "win"), 1u);
    EXPECT_EQ(plain.count("spawn", "template", "Win/WinPatlama"), 1u) << "the win burst";

    const Played noMusic = playLevel("Level1", {{"Music", 1}}, kLevel1Plan, 4);
    EXPECT_EQ(noMusic.count("sound", "player", "music"), 0u);
    EXPECT_EQ(noMusic.count("sound", "clip", "Music/shoot"), 2u) << "the effects play on";

    const Played noEffects = playLevel("Level1", {{"Eff", 1}}, kLevel1Plan, 4);
    EXPECT_EQ(noEffects.count("sound"), 0u) << "no effect, and no intro either";

    const Played still = playLevel("Level1", {{"HapticsOff", 1}}, kLevel1Plan, 4);
    EXPECT_EQ(still.count("vibrate"), 0u);

    const Played calm = playLevel("Level1", {{"ReducedMotion", 1}}, kLevel1Plan, 4);
    EXPECT_EQ(calm.count("spawn", "template", "Win/WinPatlama"), 1u) << "spawned, as always";
    EXPECT_EQ(calm.count("hide", "object", "WinPatlama (Clone)"), 1u) << "and never shown";
    EXPECT_EQ(plain.count("hide", "object", "WinPatlama (Clone)"), 0u);
    EXPECT_EQ(calm.winFrame, plain.winFrame) << "won in the same frame";
    EXPECT_EQ(calm.count("sound", "clip", "Music/Win"), 1u);

    const Played lost = playLevel(fixtureFolder() + "/level_walled.json", json::object(), {1.0}, 3);
    EXPECT_EQ(lost.count("vibrate", "kind", "loss"), 1u) << "a loss is felt once";
    EXPECT_EQ(lost.count("vibrate", "kind", "win"), 0u);
}

TEST_F(Settings, ReducedMotionStillsTheLevelSelect) {
    for (const bool reduced : {false, true}) {
        TempDir dir;
        std::ofstream(dir.file("prefs.json")) << json{{"ReducedMotion", reduced ? 1 : 0}}.dump();
        Options o = headlessOptions("LevelSelect", dir.file("prefs.json"));
        o.taps.push_back({0.5, 0.5, 0.5, "Level (2)"});  // a locked level
        Session s(o);
        s.run(0.6);
        EXPECT_EQ(s.component<eng::Animator>("Level (2)")->currentState() == "Shake", !reduced)
            << "the locked level's shake";
        eng::GameObject* ring = s.engine().find("Level (1)/Next");
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(ring->getComponent<eng::Animator>()->enabled(), !reduced) << "the pulse";
        size_t refused = 0;
        for (const json& e : s.trace->of("sound")) refused += e["clip"] == "Music/Locked";
        EXPECT_EQ(refused, 1u) << "the refusal is heard either way";
    }
}

TEST_F(Settings, TheMainPagesSoundSwitchSetsMusicAndEffectsTogether) {
    TempDir dir;
    Session s(headlessOptions("AnaSayfa", dir.file("prefs.json")));
    s.run(0.1);
    auto* ui = s.component<AnaSayfaUi>("UI");
    ui->SoundOff();
    EXPECT_EQ(s.engine().prefs().getInt("Eff"), 1);
    EXPECT_EQ(s.engine().prefs().getInt("Music"), 1);
    ui->SoundOn();
    EXPECT_EQ(s.engine().prefs().getInt("Eff"), 0);
    EXPECT_EQ(s.engine().prefs().getInt("Music"), 0);
}

TEST_F(Settings, ThePageIsReachedFromTheMainPageAndLeftByItsBackButton) {
    Options o = headlessOptions("AnaSayfa");
    o.taps.push_back({0.5, 0.5, 0.5, "Settings"});
    o.taps.push_back({1.0, 0.5, 0.5, "Back"});
    Session s(o);
    std::vector<std::string> scenes;
    s.run(1.5);
    for (const json& e : s.trace->of("scene")) scenes.push_back(e["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Settings", "AnaSayfa"}));
}

// The page shows the code `game --export-progress` prints for the same files, and the keypad,
// touched letter by letter, merges another device's code; a code with one letter wrong is
// refused in so many words and changes nothing. In both languages.
TEST_F(Settings, TheProgressCodeIsShownAndAnotherEnteredOnTheKeypadMerges) {
    TempDir here, there;
    std::ofstream(here.file("prefs.json")) << R"({"1Done": 1, "2Unlocked": 1})";
    std::ofstream(here.file("results.json")) << R"({"1": {"wins": 1, "stars": 2, "best": 1}})";
    std::ofstream(there.file("prefs.json"))
        << R"({"1Done": 1, "2Done": 1, "4Done": 1, "2Unlocked": 1, "3Unlocked": 1})";
    std::ofstream(there.file("results.json"))
        << R"({"2": {"wins": 1, "stars": 3, "best": 2}, "4": {"wins": 1, "stars": 1}})";
    auto exported = [](const std::string& prefs) {
        const ProgramRun run = runGame("--export-progress --prefs " + prefs);
        EXPECT_EQ(run.status, 0) << run.errors;
        return run.out.substr(0, run.out.find('\n'));
    };
    const std::string ours = exported(here.file("prefs.json"));
    const std::string theirs = exported(there.file("prefs.json"));
    // What the page shows (hidden while the keypad shows), as one line: it breaks the code
    // between groups to fit its box.
    auto shownCode = [](Session& s) {
        std::string code = s.component<eng::Text>("Code")->text();
        std::replace(code.begin(), code.end(), '\n', '-');
        return code;
    };
    // The keypad opened and `code` touched on it, then Add.
    auto enter = [](const std::string& lang, const std::string& prefs, const std::string& code) {
        Options o = headlessOptions("Settings", prefs);
        o.lang = lang;
        double t = 0.2;
        o.taps.push_back({t, 0.5, 0.5, "EnterCode"});
        for (char c : code)
            if (c != '-') o.taps.push_back({t += 0.05, 0.5, 0.5, std::string("Key") + c});
        o.taps.push_back({t += 0.1, 0.5, 0.5, "Add"});
        auto s = std::make_unique<Session>(o);
        s->run(t + 0.2);
        return s;
    };
    struct Case {
        const char* lang;
        const char* heading;
        const char* wrong;
        const char* merged;
    };
    for (const Case c :
         {Case{"en", "Progress code", "That code is not right", "Progress added: 2 levels"},
          Case{"tr", "İlerleme kodu", "Bu kod geçersiz", "İlerleme eklendi: 2 bölüm"}}) {
        TempDir dir;
        fs::copy(here.path(), dir.path(), fs::copy_options::recursive);
        const std::string prefs = dir.file("prefs.json");
        {
            Options o = headlessOptions("Settings", prefs);
            o.lang = c.lang;
            Session s(o);
            s.run(0.2);
            EXPECT_EQ(text(s, "CodeTitle"), c.heading);
            EXPECT_EQ(shownCode(s), ours) << c.lang;
        }
        // One letter changed: refused, the files as they were, what was typed kept to put right.
        std::string mistyped = theirs;
        mistyped[1] = mistyped[1] == 'A' ? 'B' : 'A';
        const std::string prefsBefore = readFile(prefs),
                          resultsBefore = readFile(dir.file("results.json"));
        {
            auto s = enter(c.lang, prefs, mistyped);
            EXPECT_EQ(text(*s, "Message"), c.wrong);
            EXPECT_EQ(s->component<CodePad>("CodePad")->letters().size(),
                      mistyped.size() - std::count(mistyped.begin(), mistyped.end(), '-'));
            EXPECT_EQ(shownCode(*s), ours);
        }
        EXPECT_EQ(readFile(prefs), prefsBefore) << c.lang;
        EXPECT_EQ(readFile(dir.file("results.json")), resultsBefore) << c.lang;
        // The right code: merged, and the page's code is the merged progress's.
        {
            auto s = enter(c.lang, prefs, theirs);
            EXPECT_EQ(text(*s, "Message"), c.merged);
            EXPECT_TRUE(s->component<CodePad>("CodePad")->letters().empty());
            EXPECT_EQ(s->engine().prefs().getInt("4Done"), 1);
            EXPECT_EQ(progress::Results(s->engine()).get(2).stars, 3);
            EXPECT_EQ(progress::Results(s->engine()).get(1).stars, 2) << "nothing won is lost";
            s->run(0.1);
            EXPECT_EQ(shownCode(*s), exported(prefs)) << c.lang;
        }
    }
}
