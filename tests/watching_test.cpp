// What the results bring to the pages: the win panel's stars and bests (both languages), the level
// select's stars and total, "Show me" after three losses and not before, the demonstration it
// plays (won without touching the player's progress, then the level again for the player, whose
// next win earns one star), and a best win watched from the level select.
#include "progress/watching.h"

#include <gtest/gtest.h>

#include <climits>

#include "app/runner.h"
#include "engine/platform/services.h"
#include "engine/ui/image.h"
#include "engine/ui/input_player.h"
#include "engine/ui/key_input.h"
#include "engine/ui/scripted_taps.h"
#include "engine/ui/text.h"
#include "level/game_manager.h"
#include "level/level_plan.h"
#include "progress/plays.h"
#include "progress/results.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// Level 2's first tap at 2.6 s hits a wall; its plan wins.
constexpr double kLosingTap = 2.6;
// Tests index this plan's first two taps and use back() as the time of the last one, so it must
// hold at least two times in rising order. They count from the moment the level starts.
const std::vector<double> kLevel2Plan = planOf(2);
const std::vector<double> kLevel1Plan = planOf(1);

// Taps on the middle of the screen at these real times.
std::vector<eng::ScriptedTap> testTaps(std::initializer_list<double> times) {
    std::vector<eng::ScriptedTap> out;
    for (double t : times) {
        eng::ScriptedTap tap;
        tap.time = t;
        out.push_back(tap);
    }
    return out;
}

// A game on a preference folder of its own, driven frame by frame.
struct Game {
    // Members are destroyed in reverse order: the trace before the session whose engine it was
    // given, and the folder last, after the session that uses its files.
    TempDir dir;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<TraceLog> trace;
    // The three JSON texts are the stores' starting contents, and "{}" stands for a player with no
    // record. Passing the text of an earlier game's files continues from where that game stopped.
    Game(const std::string& scene, std::vector<eng::ScriptedTap> taps,
         const std::string& prefs = "{}", const std::string& results = "{}",
         const std::string& lang = "en", const std::string& plays = "{}") {
        // The files must exist before the session is made below. Only the path of prefs.json goes
        // into the options; results.json and plays.json lie beside it in the same folder.
        dir.write("prefs.json", prefs);
        dir.write("results.json", results);
        dir.write("plays.json", plays);
        Options o;
        o.headless = true;
        o.scene = scene;
        o.prefsPath = dir.file("prefs.json");
        o.lang = lang;
        // An empty list becomes one tap at a million seconds, far beyond any run here, so the
        // option is never empty and nothing is tapped until a test adds its own taps.
        o.taps = taps.empty() ? testTaps({1e6}) : std::move(taps);
        session = std::make_unique<GameSession>(o);
        trace = std::make_unique<TraceLog>(session->engine());
    }
    // The override is set through a free function rather than a member of the session, so it is
    // put back here; the Turkish games must not pass their language on to the next test.
    ~Game() { eng::platform::setLanguageOverride(""); }
    eng::Engine& engine() { return session->engine(); }
    void runFor(double seconds) {
        // Whole frames are run until the end is reached. The small tolerance in the loop absorbs
        // rounding: 0.1 s is six frames of 1/60 s, and if their sum fell a hair below 0.1 a
        // seventh frame would run without it.
        const double end = engine().realTime() + seconds;
        while (engine().realTime() + 1e-9 < end) session->frame();
    }
    // Runs until the scene `name` has started again (at most `seconds`); the real time it began.
    double runUntilScene(const std::string& name, double seconds) {
        // Counting the scene events already seen is what makes a restart visible: when Level2
        // loads again from Level2 the scene's name does not change, but the trace gains an event.
        const size_t seen = trace->of("scene").size();
        const double end = engine().realTime() + seconds;
        while (engine().realTime() < end) {
            session->frame();
            // Only the newest event is compared, so other scenes may load on the way and the loop
            // goes on until the named one comes. One frame of 1/60 s is taken off the event's
            // time, and callers add plan times to the result.
            const auto scenes = trace->of("scene");
            if (scenes.size() > seen && scenes.back()["name"] == name)
                return scenes.back()["t"].get<double>() - 1.0 / 60;
        }
        // The scene did not start in time. Real start times are positive, so callers assert that
        // the result is greater than 0 before they schedule taps from it.
        return -1;
    }
    // The time is the engine's real time since the game began, not a delay from now; callers add
    // it to realTime() or to a scene's start.
    void tapAt(double t) { engine().system<eng::ScriptedTaps>()->add(testTaps({t})[0]); }
    void press(double t, const std::string& object) {
        eng::ScriptedTap tap;
        tap.time = t;
        tap.object = object;
        engine().system<eng::ScriptedTaps>()->add(tap);
    }
    eng::GameObject* object(const std::string& path) { return engine().find(path); }
    // False both for an object that does not exist and for one hidden by itself or by a parent, so
    // a false answer does not tell which of them it was.
    bool shown(const std::string& path) {
        eng::GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    // The object must exist and carry a Text, since neither is checked here.
    std::string text(const std::string& path) {
        return object(path)->getComponent<eng::Text>()->text();
    }
    progress::LevelResult result(int level) { return progress::Results(engine()).get(level); }
    // The argument is an index into the trace, taken as events.size() before the action under
    // test, so that wins from before it are not counted.
    bool wonSince(size_t event) const {
        for (size_t i = event; i < trace->events.size(); ++i) {
            const json& e = trace->events[i];
            if (e["event"] == "flag" && e["name"] == "GameWin" && e["value"] == true) return true;
        }
        return false;
    }
    // The fewest shots left the trace has shown since `event`.
    int lowestShotsSince(size_t event) const {
        // With no shot event in the range the result stays INT_MAX, which equals no real count, so
        // a comparison with an expected number fails instead of passing by accident.
        int lowest = INT_MAX;
        for (size_t i = event; i < trace->events.size(); ++i)
            if (trace->events[i]["event"] == "hak")
                lowest = std::min(lowest, trace->events[i]["value"].get<int>());
        return lowest;
    }
    std::vector<json> prefsWrittenSince(size_t event) const {
        std::vector<json> out;
        for (size_t i = event; i < trace->events.size(); ++i)
            if (trace->events[i]["event"] == "prefs") out.push_back(trace->events[i]);
        return out;
    }
};

// Builds the record as it stands before the test's own play: lossStreakOf(2, 2) gives {"2":
// {"attempts": 2, "lossStreak": 2}}, and one more loss in the game makes it the third.
std::string lossStreakOf(int level, int losses) {
    return json{{std::to_string(level), {{"attempts", losses}, {"lossStreak", losses}}}}.dump();
}

}  // namespace

TEST(WinPanel, SaysTheWinsStarsWhatItLeftAndTheBest) {
    // Level 1 allows 5 shots and is won by its plan's 2 taps; the cases shorten the plan the
    // scene carries to see the other stars.
    ASSERT_EQ(kLevel1Plan.size(), 2u);
    // Every case plays the same two taps, so 5 - 2 = 3 shots are left each time. The stars vary
    // with the plan's length (2, 1 or 0) and the stored record: an earlier better win keeps its
    // own best and stars, and a watched solution holds the win to one star.
    const struct {
        const char* name;
        size_t planShots;
        std::string results;
        std::string lang;
        int stars, kept;  // this win's, and the level's best after it
        std::string result, best;
    } cases[] = {
        {"with the plan's shots", 2, "{}", "en", 3, 3, "3 shots left", "Best: 3 shots left"},
        {"with one shot more", 1, "{}", "en", 2, 2, "3 shots left", "Best: 3 shots left"},
        {"on a level without a plan", 0, "{}", "en", 1, 1, "3 shots left", "Best: 3 shots left"},
        {"after a better win", 1, R"({"1": {"wins": 1, "attempts": 1, "best": 4, "stars": 3}})",
         "en", 2, 3, "3 shots left", "Best: 4 shots left"},
        {"after watching the solution", 2,
         R"({"1": {"attempts": 3, "watched": true, "helped": true}})", "en", 1, 1, "3 shots left",
         "Best: 3 shots left"},
        {"in Turkish", 1, "{}", "tr", 2, 2, "3 atış kaldı", "En iyi: 3 atış kaldı"},
    };
    for (const auto& c : cases) {
        Game game("Level1", testTaps({kLevel1Plan[0], kLevel1Plan[1]}), "{}", c.results, c.lang);
        game.runFor(0.1);
        auto* plan = game.object("GameManager")->getComponent<LevelPlan>();
        ASSERT_EQ(plan->taps.size(), 2u) << "the scene carries the level's plan";
        // This shortens only the plan in the scene. The taps that are played were handed to the
        // game separately, so the level is still won with two shots. It has to happen before the
        // win is scored.
        plan->taps.resize(c.planShots);
        game.runFor(kLevel1Plan.back() + 1);
        ASSERT_TRUE(game.shown("WinPanel")) << c.name;
        EXPECT_EQ(game.text("WinPanel/Results/Result"), c.result) << c.name;
        EXPECT_EQ(game.text("WinPanel/Results/Best"), c.best) << c.name;
        for (int i = 1; i <= 3; ++i) {
            const eng::Color color = game.object("WinPanel/Results/Star" + std::to_string(i))
                                         ->getComponent<eng::Image>()
                                         ->color();
            // A star counts as lit only at full alpha. With two stars, 1 and 2 must be lit and 3
            // must not, so one star too many fails as well as one too few.
            EXPECT_EQ(color.a == 1, i <= c.stars) << c.name << ": star " << i;
        }
        // The panel's stars are this win's, while the store keeps the best: after a better win the
        // panel lights 2 and the record stays at 3.
        EXPECT_EQ(game.result(1).stars, c.kept) << c.name;
    }
}

TEST(LevelSelect, WonLevelsShowTheirStarsAndTheHeaderTheTotal) {
    Game page("LevelSelect", {},
              R"({"1Done": 1, "2Done": 1, "3Done": 1, "2Unlocked": 1, "3Unlocked": 1,
                  "4Unlocked": 1, "LastLevelNumber": 3})",
              R"({"1": {"wins": 1, "stars": 3}, "2": {"wins": 2, "stars": 1},
                  "4": {"attempts": 2, "lossStreak": 2}, "9": {"wins": 1, "stars": 2}})");
    page.runFor(0.1);
    // Level 9's record without its Done key (another device's, say) shows no stars: the tick and
    // the stars go together. Level 3 was won before stars were kept: a tick and no star lit.
    const std::pair<int, int> starsShown[] = {{1, 3}, {2, 1}, {3, 0}, {4, -1}, {9, -1}};
    // Here -1 means the whole row of stars is hidden, while 0 means the row is shown with none
    // lit.
    for (const auto& [level, stars] : starsShown) {
        eng::GameObject* button = nullptr;
        page.engine().forEachObject([&](eng::GameObject& o) {
            if (!button && o.name() == "Level (" + std::to_string(level) + ")") button = &o;
        });
        ASSERT_TRUE(button) << level;
        eng::GameObject* row = button->findChild("Stars");
        EXPECT_EQ(row->activeSelf(), stars >= 0) << "level " << level;
        // A hidden row has no stars to check, so the loop is skipped for -1. These stars are
        // numbered from 0, unlike the win panel's, which start at 1.
        for (int i = 0; stars >= 0 && i < 3; ++i) {
            const eng::Color c = row->findChild("Star (" + std::to_string(i) + ")")
                                     ->getComponent<eng::Image>()
                                     ->color();
            EXPECT_EQ(c.a == 1, i < stars) << "level " << level << ", star " << i;
        }
    }
    // The 6 is 3 + 1 + 2 from levels 1, 2 and 9; level 4 has a record but no stars, and level 3
    // has no record.
    EXPECT_EQ(page.text("StarTotal/Count"), "6/390") << "level 9's stars count too";
}

TEST(ShowMe, IsOfferedAfterThreeLossesInARowAndNotBefore) {
    // The records describe the time before the loss played here, which adds one to the streak: a
    // stored streak of 2 becomes 3 and brings the offer. The last case has 4 attempts but a stored
    // streak of only 1, so it stops at 2.
    const struct {
        const char* name;
        std::string results;
        bool offered;
    } cases[] = {
        {"the first loss", "{}", false},
        {"the second loss", lossStreakOf(2, 1), false},
        {"the third loss in a row", lossStreakOf(2, 2), true},
        {"the fourth", lossStreakOf(2, 3), true},
        {"three losses, but a win between",
         R"({"2": {"attempts": 4, "wins": 1, "lossStreak": 1, "stars": 1}})", false},
    };
    for (const auto& c : cases) {
        Game game("Level2", testTaps({kLosingTap}), "{}", c.results);
        game.runFor(kLosingTap + 1);
        ASSERT_TRUE(game.shown("LosePanel")) << c.name;
        EXPECT_EQ(game.shown("LosePanel/ShowMe"), c.offered) << c.name;
        if (c.offered) {
            EXPECT_EQ(game.text("LosePanel/ShowMe/Label"), "Show me") << c.name;
        }
    }
    // Even a streak of five brings no offer when the next play is a win, and the win sets the
    // streak back to 0.
    Game won("Level2", testTaps({kLevel2Plan[0], kLevel2Plan[1]}), "{}", lossStreakOf(2, 5));
    won.runFor(kLevel2Plan.back() + 1.5);
    EXPECT_TRUE(won.shown("WinPanel"));
    EXPECT_FALSE(won.object("LosePanel/ShowMe") && won.shown("LosePanel/ShowMe"));
    EXPECT_EQ(won.result(2).lossStreak, 0);
}

TEST(ShowMe, PlaysTheSolutionThenGivesTheLevelBackAndTheNextWinEarnsOneStar) {
    Game game("Level2", testTaps({kLosingTap}), R"({"Eff": 1})", lossStreakOf(2, 2));
    game.runFor(kLosingTap + 1);
    ASSERT_TRUE(game.shown("LosePanel/ShowMe"));
    EXPECT_EQ(game.result(2).attempts, 3);
    const double now = game.engine().realTime();
    game.press(now + 0.1, "ShowMe");
    game.tapAt(now + 1);  // the player's own tap during the demonstration is not the game's
    // Taken before any frame runs, so the range covers the press, the whole demonstration and the
    // return to the level. The checks after the demonstration all start from it.
    const size_t before = game.trace->events.size();
    const double demoStart = game.runUntilScene("Level2", 1);
    ASSERT_GT(demoStart, 0);
    EXPECT_EQ(progress::watching().what, progress::Watch::Solution);
    // The level's allowance is read as the demonstration starts. It is compared below with _hak,
    // the shots still left, to show that nothing has been fired.
    const int shots = game.object("GameManager")->getComponent<GameManager>()->VurusHakki;
    // Long enough to pass the player's tap at now + 1, because the demonstration began after the
    // press at now + 0.1.
    game.runFor(1.2);
    // Nor are the player's keys nor the window losing attention: the demonstration goes on.
    game.engine().system<eng::KeyInput>()->press(eng::Key::Escape);
    game.engine().system<eng::KeyInput>()->press(eng::Key::Space);
    game.engine().system<eng::KeyInput>()->loseFocus();
    game.runFor(0.1);
    EXPECT_FALSE(game.object("GameManager")->getComponent<GameManager>()->PauseUi_->activeSelf())
        << "the player's Escape does not pause it";
    EXPECT_EQ(game.engine().timeScale(), 1);
    EXPECT_EQ(GameManager::_hak, shots) << "nor does their tap or Space fire";
    // The demonstration has already run 1.2 + 0.1 = 1.3 s, so this stops 0.1 s after the plan's
    // first tap, while its ripple can still be found.
    game.runFor(kLevel2Plan[0] + 0.1 - 1.3);
    EXPECT_TRUE(game.shown("Watching")) << "the demonstration says what it is";
    EXPECT_EQ(game.text("Watching/Label"), "The solution");
    EXPECT_FALSE(game.shown("Pause")) << "no pause button that would not answer";
    EXPECT_EQ(game.engine().find("Ripple") != nullptr, true) << "a ripple marks the first tap";
    const double back = game.runUntilScene("Level2", 20);
    ASSERT_GT(back, 0) << "the level starts again for the player";
    EXPECT_TRUE(game.shown("Pause")) << "with its pause button";
    EXPECT_TRUE(game.wonSince(before)) << "the solution wins";
    // If the player's tap or Space had also fired, the lowest count would be below the allowance
    // less the plan's shots.
    EXPECT_EQ(game.lowestShotsSince(before), shots - static_cast<int>(kLevel2Plan.size()))
        << "with its plan's shots alone";
    EXPECT_TRUE(game.prefsWrittenSince(before).empty()) << "and writes no progress";
    EXPECT_FALSE(game.shown("Watching"));
    EXPECT_FALSE(progress::watching().on());
    // The preferences stay untouched, but the results do record that the solution was watched;
    // that mark is what limits the next win to one star.
    const progress::LevelResult watched = game.result(2);
    EXPECT_EQ(watched.attempts, 3) << "the demonstration is no attempt of the player's";
    EXPECT_EQ(watched.wins, 0);
    EXPECT_TRUE(watched.watched);
    EXPECT_TRUE(watched.helped);
    // The level cannot come back before the plan's last tap has been played, so a shorter time
    // would mean that the demonstration ran fast.
    EXPECT_GE(back - demoStart, kLevel2Plan.back()) << "played at normal speed";

    // The player wins it now, with the plan's shots: it counts, with one star.
    game.tapAt(back + kLevel2Plan[0]);
    game.tapAt(back + kLevel2Plan[1]);
    // A new starting index, so that the preferences written by the player's own win are told apart
    // from the demonstration, which wrote none.
    const size_t playerStart = game.trace->events.size();
    game.runFor(kLevel2Plan.back() + 1.5);
    ASSERT_TRUE(game.shown("WinPanel"));
    EXPECT_EQ(game.engine().prefs().getInt("2Done"), 1);
    const progress::LevelResult won = game.result(2);
    EXPECT_EQ(won.wins, 1);
    EXPECT_EQ(won.stars, 1);
    // The win uses up the help: the flag set by watching is cleared once the one-star win is
    // recorded.
    EXPECT_FALSE(won.helped);
    EXPECT_FALSE(game.prefsWrittenSince(playerStart).empty());
}

TEST(ShowMe, AWatchLeftWithoutItsEndIsOverAndTheNextPlayCounts) {
    Game game("Level2", testTaps({kLosingTap}), "{}", lossStreakOf(2, 2));
    game.runFor(kLosingTap + 1);
    ASSERT_TRUE(game.shown("LosePanel/ShowMe"));
    game.press(game.engine().realTime() + 0.1, "ShowMe");
    ASSERT_GT(game.runUntilScene("Level2", 1), 0);
    game.runFor(1);
    ASSERT_TRUE(progress::watching().on());
    // Any way out of the watched level but the watch's own end (a broken file sends the player
    // to the main page): the watch is over, and its taps play on no other page.
    game.engine().loadScene("AnaSayfa");
    // A few frames let the requested scene load and the watch notice that its level is gone.
    game.runFor(0.1);
    EXPECT_FALSE(progress::watching().on());
    EXPECT_FALSE(game.engine().system<eng::InputPlayer>()->playing());
    EXPECT_EQ(game.engine().sceneName(), "AnaSayfa") << "and nothing else loads";
    const double now = game.engine().realTime();
    // The player goes through the pages as usual. The second press comes 1.4 s after the first,
    // which leaves time for the level select to open before its button is needed.
    game.press(now + 0.1, "Play");
    game.press(now + 1.5, "Level (1)");
    const double start = game.runUntilScene("Level1", 3);
    ASSERT_GT(start, 0);
    game.tapAt(start + kLevel1Plan[0]);
    game.tapAt(start + kLevel1Plan[1]);
    const size_t playerStart = game.trace->events.size();
    game.runFor(kLevel1Plan.back() + 1);
    ASSERT_TRUE(game.shown("WinPanel")) << "the player's win is shown";
    EXPECT_EQ(game.engine().prefs().getInt("1Done"), 1);
    EXPECT_EQ(game.result(1).wins, 1);
    EXPECT_FALSE(game.prefsWrittenSince(playerStart).empty());
    // A watch that was still waiting for its end would load another scene after the win; three
    // more seconds give it time to show itself.
    game.runFor(3);
    EXPECT_EQ(game.engine().sceneName(), "Level1") << "the win panel waits for the player";
}

TEST(WatchYourBest, PlaysTheBestWinFromTheLevelSelectAndComesBack) {
    // These outlive the block below, whose game removes its temporary folder at the end, so the
    // files' contents have to be copied out before then.
    std::string prefs, results, plays;
    {
        // Level 1 lost by leaving it, then won by its plan after a restart: that win is kept.
        Game first("Level1", testTaps({1.5}));
        first.press(1.6, "Pause");
        first.press(2.0, "Restart");
        const double again = first.runUntilScene("Level1", 3);
        ASSERT_GT(again, 0) << "restarted";
        first.tapAt(again + kLevel1Plan[0]);
        first.tapAt(again + kLevel1Plan[1]);
        first.runFor(kLevel1Plan.back() + 1);
        // The stores are written out now because the files are read next, while the game is still
        // running.
        first.engine().saveStoresNow();
        auto read = [&](const char* name) {
            std::ifstream in(first.dir.file(name));
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        prefs = read("prefs.json");
        results = read("results.json");
        plays = read("plays.json");
    }
    // The allowance of 5 less the plan's 2 taps. This is asserted first because the rest of the
    // test needs a kept best win to play.
    ASSERT_EQ(json::parse(plays)["1"]["info"]["shotsLeft"], 3) << plays.substr(0, 300);

    // A second game starts from the first one's three files, as if the player had come back later,
    // this time in Turkish.
    Game page("LevelSelect", {}, prefs, results, "tr", plays);
    page.runFor(0.5);
    EXPECT_FALSE(page.shown("Level (1)/Watch")) << "the mark shows only while the switch is on";
    // The new game's clock starts at 0, so 0.6 is just after the half second already run, and the
    // next 0.2 s include the press.
    page.press(0.6, "Watch");
    page.runFor(0.2);
    EXPECT_TRUE(page.shown("Level (1)/Watch"));
    EXPECT_FALSE(page.shown("Level (2)/Watch")) << "no best kept for level 2";
    EXPECT_EQ(page.text("Progress"), "İzlemek için dokun");
    EXPECT_EQ(page.text("Title"), "En iyini izle");
    page.press(0.9, "Level (1)");
    // Taken before the press on the level is played, so the range holds the whole replay and the
    // way back.
    const size_t before = page.trace->events.size();
    ASSERT_GT(page.runUntilScene("Level1", 1), 0);
    EXPECT_EQ(progress::watching().what, progress::Watch::Best);
    page.runFor(0.5);
    EXPECT_EQ(page.text("Watching/Label"), "En iyi oyunun");
    ASSERT_GT(page.runUntilScene("LevelSelect", 20), 0) << "back to the level select";
    EXPECT_TRUE(page.wonSince(before)) << "the best win plays again, and wins";
    EXPECT_TRUE(page.prefsWrittenSince(before).empty());
    // The record still holds the one win from the first game, although the trace has just shown
    // another.
    EXPECT_EQ(page.result(1).wins, 1) << "watching is no play of the player's";
    EXPECT_FALSE(progress::watching().on());
}
