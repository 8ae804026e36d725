// The per-level results: records and stars after wins and losses, and the store's safety (a
// damaged file set aside, two instances saving the same level).
#include "progress/results.h"

#include <gtest/gtest.h>

#include "engine/io/prefs.h"
#include "test_support.h"

using namespace testing_support;
using progress::LevelResult;
using progress::Results;

namespace {

// One step of a player's history on a level: a win with so many shots used, a loss, or watching
// the solution.
struct Step {
    enum Kind { Win, Loss, Watch } kind;
    // Read for a win alone: a loss and a watch hand the store nothing but the level, so kLoss and
    // kWatch leave these two fields at zero.
    int shotsUsed = 0;
    double seconds = 0;
};
Step win(int used, double seconds = 5) {
    return {Step::Win, used, seconds};
}
const Step kLoss{Step::Loss};
const Step kWatch{Step::Watch};

struct HistoryCase {
    const char* name;
    int planShots;
    std::vector<Step> steps;
    LevelResult expected;
};

// Shots left are counted from this: win(2) leaves 6 - 2 = 4, which is what best records, while
// win(6) leaves 0. Best therefore needs -1, not 0, to mean no win yet.
constexpr int kAllowed = 6;  // the level's shots

}  // namespace

// Each case plays its steps in order on level 7 and compares the whole record. Wins and losses
// count as attempts, watching does not: three losses, a watch and a win make 4. A win sets
// lossStreak to 0. Best, fastest and stars each keep their own best value, so win(4, 3), win(2,
// 8), win(5, 9) ends with 4 shots left from the second win and 3 seconds from the first. Watching
// sets helped and the next win clears it, while watched stays true.
TEST(Results, RecordsAndStarsFollowThePlayersWinsAndLosses) {
    // attempts, lossStreak, wins, best, fastest, stars, watched, helped
    const HistoryCase cases[] = {
        {"nothing played", 2, {}, {0, 0, 0, -1, 0, 0, false, false}},
        {"one loss", 2, {kLoss}, {1, 1, 0, -1, 0, 0, false, false}},
        {"three losses in a row", 2, {kLoss, kLoss, kLoss}, {3, 3, 0, -1, 0, 0, false, false}},
        {"won with the plan's shots", 2, {win(2, 4.25)}, {1, 0, 1, 4, 4.25, 3, false, false}},
        {"won with fewer than the plan", 3, {win(2)}, {1, 0, 1, 4, 5, 3, false, false}},
        {"won with one more", 2, {win(3)}, {1, 0, 1, 3, 5, 2, false, false}},
        {"won with two more", 2, {win(4)}, {1, 0, 1, 2, 5, 1, false, false}},
        {"won with every shot", 2, {win(6)}, {1, 0, 1, 0, 5, 1, false, false}},
        {"a win ends the streak",
         2,
         {kLoss, kLoss, win(3), kLoss},
         {4, 1, 1, 3, 5, 2, false, false}},
        {"best and fastest are kept apart",
         2,
         {win(4, 3), win(2, 8), win(5, 9)},
         {3, 0, 3, 4, 3, 3, false, false}},
        {"stars never go down", 2, {win(2), win(6)}, {2, 0, 2, 4, 5, 3, false, false}},
        {"after watching, the next win earns one star",
         2,
         {kLoss, kLoss, kLoss, kWatch, win(2)},
         {4, 0, 1, 4, 5, 1, true, false}},
        {"the win after that earns its stars again",
         2,
         {kWatch, win(2), win(2)},
         {2, 0, 2, 4, 5, 3, true, false}},
        {"watching after a 3-star win keeps the stars",
         2,
         {win(2), kWatch, win(2)},
         {2, 0, 2, 4, 5, 3, true, false}},
        {"watched but not yet won again",
         2,
         {kLoss, kWatch, kLoss},
         {2, 2, 0, -1, 0, 0, true, true}},
        {"a level without a plan earns one star", 0, {win(1)}, {1, 0, 1, 5, 5, 1, false, false}},
    };
    for (const HistoryCase& c : cases) {
        eng::PrefStore store("", {}, progress::resultRules());
        Results results(store);
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case Step::Win:
                    results.recordWin(
                        "7", {kAllowed - s.shotsUsed, s.shotsUsed, s.seconds, c.planShots});
                    break;
                case Step::Loss:
                    results.recordLoss("7");
                    break;
                case Step::Watch:
                    results.recordWatched("7");
                    break;
            }
        }
        EXPECT_EQ(results.get(7), c.expected) << c.name;
        EXPECT_EQ(results.get(8), LevelResult{}) << c.name << ": other levels untouched";
        EXPECT_EQ(results.totalStars(), c.expected.stars) << c.name;
    }
}

// A win within the plan earns 3 stars, one shot over it 2, and more than that 1. Help and a
// missing plan both come before this count: 3 of 3 with help gives 1, and 1 shot against a plan of
// 0 gives 1 although it is just one over.
TEST(Results, TheStarsRule) {
    // shots used, plan shots, helped -> stars
    const struct {
        int used, plan;
        bool helped;
        int stars;
    } cases[] = {{1, 3, false, 3}, {3, 3, false, 3}, {4, 3, false, 2}, {5, 3, false, 1},
                 {3, 3, true, 1},  {1, 0, false, 1}, {9, 3, false, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(progress::starsFor(c.used, c.plan, c.helped), c.stars)
            << c.used << " of a plan of " << c.plan << (c.helped ? ", helped" : "");
}

TEST(Results, TheStoreLiesBesideThePreferencesAndSurvivesARestart) {
    TempDir dir;
    {
        // The inner block destroys this engine before the second one is made, so what the second
        // one knows can only come from the files.
        auto engine = makeEngine({}, dir.file("prefs.json"));
        Results results(*engine);
        results.recordWin("3", {2, 3, 4.5, 3});
        results.recordLoss("4");
        engine->frame(1.0 / 60);  // saved at the end of the frame, as the preferences are
        EXPECT_TRUE(std::filesystem::exists(dir.file("results.json")));
        EXPECT_FALSE(engine->prefs().hasKey("3")) << "never in the preference keys";
    }
    auto engine = makeEngine({}, dir.file("prefs.json"));
    Results results(*engine);
    EXPECT_EQ(results.get(3).stars, 3);
    EXPECT_EQ(results.get(3).fastest, 4.5);
    EXPECT_EQ(results.get(4).lossStreak, 1);
    EXPECT_EQ(results.totalStars(), 3);
}

// One wrong thing is enough for nothing of the file to be used: the record with 1 win and an
// unknown field also reads as a fresh LevelResult.
TEST(Results, ADamagedFileIsSetAsideReportedOnceAndPlayGoesOn) {
    const std::pair<const char*, std::string> damaged[] = {
        {"not JSON", "{\"3\": {\"wins\": 1"},
        {"a record that is not an object", "{\"3\": 5}"},
        {"a count out of range", "{\"3\": {\"wins\": -1}}"},
        {"more stars than three", "{\"3\": {\"stars\": 4}}"},
        {"an unknown field", "{\"3\": {\"wins\": 1, \"coins\": 9}}"},
        {"a flag that is a number", "{\"3\": {\"watched\": 1}}"},
        {"a time below zero", "{\"3\": {\"fastest\": -2}}"},
    };
    for (const auto& [what, text] : damaged) {
        TempDir dir;
        dir.write("results.json", text);
        dir.write("prefs.json", "{\"3Done\": 1}");
        testing::internal::CaptureStderr();
        auto engine = makeEngine({}, dir.file("prefs.json"));
        Results results(*engine);
        EXPECT_EQ(results.get(3), LevelResult{}) << what;
        // A new loss gives the store something to save, so a fresh results.json is written after
        // the old one was set aside.
        results.recordLoss("3");
        engine->frame(1.0 / 60);
        // A second frame would show a report that repeats on every frame; the count below expects
        // a single line.
        engine->frame(1.0 / 60);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << what << ": " << report;
        EXPECT_EQ(report.rfind("results: ", 0), 0u) << what << ": " << report;
        EXPECT_EQ(readFile(dir.file("results.json.damaged")), text) << what;
        EXPECT_EQ(engine->prefs().getInt("3Done"), 1) << what << ": the preferences are untouched";
        // Another engine on the same files reads the loss back, which shows that the new
        // results.json can be loaded. The temporary engine lives until the end of the full
        // expression, so Results may refer to it here.
        EXPECT_EQ(Results(*makeEngine({}, dir.file("prefs.json"))).get(3).attempts, 1) << what;
    }
}

TEST(Results, TwoInstancesPlayingTheSameLevelAddUpAndKeepTheBest) {
    TempDir dir;
    const std::string file = dir.file("results.json");
    {
        eng::PrefStore first(file, {}, progress::resultRules());
        Results(first).recordLoss("5");
        ASSERT_TRUE(first.flush());
    }
    // Both open the file before either saves: each knows 1 attempt and 1 loss.
    eng::PrefStore a(file, {}, progress::resultRules()), b(file, {}, progress::resultRules());
    Results ra(a), rb(b);
    ra.recordLoss("5");
    ra.recordWin("5", {1, 4, 9.5, 3});  // 2 stars, 1 shot left, 9.5 s
    // This instance has not seen the win above, so in its own view the streak grows from 1 to 3.
    rb.recordLoss("5");
    rb.recordLoss("5");
    rb.recordWatched("5");
    rb.recordLoss("6");
    ASSERT_TRUE(a.flush());
    // The second save meets the first one's loss and win in the file and must add its own two
    // losses to them, 1 + 2 + 2 = 5, instead of writing back its own count of 3.
    ASSERT_TRUE(b.flush());
    // A third store reads the file from scratch, so the checks see what was saved and not what
    // either instance holds in memory.
    const LevelResult five = Results(*std::make_unique<eng::PrefStore>(
                                         file, eng::PrefStore::Clock(), progress::resultRules()))
                                 .get(5);
    EXPECT_EQ(five.attempts, 5) << "1 before, 2 by one, 2 by the other";
    EXPECT_EQ(five.wins, 1);
    EXPECT_EQ(five.lossStreak, 2) << "the other's two losses, after the first one's win";
    EXPECT_EQ(five.best, 1);
    EXPECT_EQ(five.fastest, 9.5);
    EXPECT_EQ(five.stars, 2);
    EXPECT_TRUE(five.watched);
    EXPECT_TRUE(five.helped) << "the other watched after the file's last win";
    EXPECT_EQ(rb.get(6).attempts, 1);
    EXPECT_EQ(rb.get(5), five) << "a save brings in what the other wrote";

    // A later win of the first: its streak is reset, the file's counts are kept.
    ra.recordWin("5", {3, 2, 4, 3});
    ASSERT_TRUE(a.flush());
    const LevelResult after = ra.get(5);
    // The file stood at 5 attempts and 1 win, of which this instance had recorded only a part; one
    // more win makes 6 and 2.
    EXPECT_EQ(after.attempts, 6);
    EXPECT_EQ(after.wins, 2);
    EXPECT_EQ(after.lossStreak, 0);
    EXPECT_EQ(after.stars, 3);
    EXPECT_EQ(after.fastest, 4);
}
