// The level bot (tools/level_bot) on small fixture levels (tests/scenes/level_bot): it proves an
// open level, stores the plan so that the level tool's check and a replay accept it (and a tap
// edited by hand fails both), measures its figures; it fails a level without a way out and one
// whose only plan needs a window a person cannot hit; bad input stops it with one message and
// exit status 2; and its parts: the two phases a level is met in, the random player's timeline and
// its shared plays.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "branching.h"
#include "level_game.h"
#include "level_tool/description.h"
#include "plan_check.h"
#include "random_player.h"
#include "shot.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

fs::path tool(const char* name) {
    return fs::path(GAME_BINARY).parent_path() / name;
}
fs::path fixtures() {
    return fs::path(TEST_SCENES) / "level_bot";
}

struct ToolRun {
    int status = -1;
    std::string out, errors;
};

ToolRun runBinary(const fs::path& binary, const std::string& args) {
    TempDir dir;
    const std::string command =
        binary.string() + " " + args + " > " + dir.file("out") + " 2> " + dir.file("err");
    ToolRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readFile(dir.file("out"));
    r.errors = readFile(dir.file("err"));
    return r;
}

// The fixture levels copied to a folder of their own, with their scenes made.
class LevelBot : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.file("in"));
        for (const auto& f : fs::directory_iterator(fixtures()))
            fs::copy_file(f.path(), fs::path(dir_.file("in")) / f.path().filename());
        ASSERT_EQ(make().status, 0);
    }
    ToolRun make(const std::string& extra = "") const {
        return runBinary(tool("make_levels"), extra + " --in " + dir_.file("in") + " --out " +
                                                  dir_.file("pack/Scenes") + assets());
    }
    ToolRun bot(const std::string& args) const {
        return runBinary(tool("level_bot"), args + " --in " + dir_.file("in") + " --scenes " +
                                                dir_.file("pack/Scenes") + assets());
    }
    std::string description(int n) const {
        return dir_.file("in/Level" + std::to_string(n) + ".json");
    }
    static std::string assets() { return " --assets " + std::string(GAME_SOURCE_ASSETS); }
    // The report of one level from a --json - run.
    static json report(const ToolRun& r) { return json::parse(r.out)["levels"][0]; }

    TempDir dir_;
};

}  // namespace

TEST_F(LevelBot, ProvesAnOpenLevelAndStoresThePlanTheChecksAccept) {
    const ToolRun found = bot("--level 1 --write --players 200 --plays 100 --json -");
    ASSERT_EQ(found.status, 0) << found.errors;
    const json r = report(found);
    // A still launcher facing a ring of valid balls: crush the one in front, go out through its
    // gap.
    EXPECT_EQ(r["taps"].size(), 2u);
    EXPECT_TRUE(r["ok"]);
    for (const json& w : r["windows"])
        EXPECT_GE(w["seconds"].get<double>(), 0.5) << "nothing moves: any moment will do";
    EXPECT_TRUE(r["jointWindow"]["open"]) << "every shift tried won";
    for (const json& e : r["execution"]) EXPECT_EQ(e["share"], 1.0) << e.dump();
    EXPECT_EQ(r["randomPlayer"]["share"], 1.0);
    EXPECT_EQ(r["randomPlayer"]["medianShots"], 2.0);
    EXPECT_EQ(r["randomPlayer"]["difficulty"], 0.0);
    // Every first tap crushes the ball in front and no single tap wins; every second one wins.
    EXPECT_EQ(r["pathOdds"]["singleTapWins"], 0.0);
    EXPECT_EQ(r["pathOdds"]["follow"][0], 1.0);
    EXPECT_EQ(r["pathOdds"]["odds"], 1.0);

    const levels::Description d = levels::readDescription(description(1), {});
    ASSERT_TRUE(d.plan.has_value());
    EXPECT_EQ(d.plan->taps, r["taps"].get<std::vector<double>>());
    EXPECT_TRUE(levels::planIsCurrent(d));
    EXPECT_EQ(make("--check").status, 0) << "the stored plan is current";
    const ToolRun replayed = bot("--level 1 --replay --players 0 --plays 0");
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.errors;

    // A tap edited by hand is no longer proven: the check and the replay name it, and proving it
    // again as it stands (it still wins) stores a new proof. The scene carries the plan's taps, so
    // until it is made again the bot refuses it first.
    json edited = json::parse(std::ifstream(description(1)));
    edited["plan"]["taps"][1] = edited["plan"]["taps"][1].get<double>() + 0.1;
    std::ofstream(description(1)) << edited.dump(2);
    const ToolRun check = make("--check");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.errors.find("stale plan: " + description(1)), std::string::npos)
        << check.errors;
    const ToolRun unmade = bot("--level 1 --replay --players 0 --plays 0");
    EXPECT_EQ(unmade.status, 2);
    EXPECT_NE(unmade.errors.find("run make_levels"), std::string::npos) << unmade.errors;
    const ToolRun remade = make();
    EXPECT_NE(remade.errors.find("stale plan: " + description(1)), std::string::npos)
        << remade.errors;
    const ToolRun refused = bot("--level 1 --replay --players 0 --plays 0");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("its taps changed since its plan was proven"), std::string::npos)
        << refused.out;
    const ToolRun reproven = bot("--level 1 --replay --write --players 0 --plays 0 --json -");
    ASSERT_EQ(reproven.status, 0) << reproven.errors;
    EXPECT_TRUE(report(reproven)["written"]);
    EXPECT_EQ(make("--check").status, 0);
    const std::vector<double> reprovenTaps = report(reproven)["taps"].get<std::vector<double>>();

    // Searching again keeps a stored plan that is no worse than the one found.
    const ToolRun again = bot("--level 1 --write --players 0 --plays 0 --json -");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_FALSE(report(again)["written"]);
    EXPECT_NE(report(again).value("note", "").find("kept the stored plan"), std::string::npos)
        << again.out;
    EXPECT_EQ(levels::readDescription(description(1), {}).plan->taps, reprovenTaps);

    // Edited afterwards, the level needs proving again.
    edited = json::parse(std::ifstream(description(1)));
    edited["shots"] = 4;
    std::ofstream(description(1)) << edited.dump(2);
    ASSERT_EQ(make().status, 0);
    const ToolRun stale = bot("--level 1 --replay --players 0 --plays 0");
    EXPECT_EQ(stale.status, 1);
    EXPECT_NE(stale.out.find("changed since its plan was proven"), std::string::npos) << stale.out;
}

TEST_F(LevelBot, FailsALevelWithoutAWayOutAndOneWithoutRoomToPlay) {
    struct Case {
        int level;
        const char* problem;
    };
    const Case cases[] = {
        {2, "no winning plan"},  // a ring of walls
        // One valid ball among walls, passed by a launcher turning at 600 degrees a second: the
        // frame that wins started fresh is a frame off reached through Next.
        {3, "does not win when played reached through Next"},
        // The same at 180 degrees a second: it wins both ways, but not with its taps a little
        // off together.
        {4, "unfair: the taps win moved together only within"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Level" + std::to_string(c.level));
        const ToolRun r =
            bot("--level " + std::to_string(c.level) + " --write --players 100 --plays 0 --json -");
        EXPECT_EQ(r.status, 1);
        const json rep = report(r);
        EXPECT_FALSE(rep["ok"]);
        EXPECT_NE(rep["problem"].get<std::string>().find(c.problem), std::string::npos)
            << rep.dump();
        EXPECT_EQ(rep["randomPlayer"]["wins"], 0);
        EXPECT_TRUE(rep["randomPlayer"]["bound"]);
    }
    EXPECT_FALSE(levels::readDescription(description(2), {}).plan.has_value())
        << "nothing found, nothing stored";
}

TEST_F(LevelBot, BadInputStopsWithOneMessageNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string args;
        std::string named;  // what the message must name
    };
    const std::vector<Case> cases = {
        {"a level without a description", [] {}, "--level 9", description(9)},
        {"a broken description", [&] { std::ofstream(description(2)) << "{ \"shots\": 3, "; },
         "--level 2", description(2)},
        {"a description the scene was not made from",
         [&] {
             json d = json::parse(std::ifstream(description(3)));
             d["shots"] = 5;
             std::ofstream(description(3)) << d.dump();
         },
         "--level 1 --level 3", dir_.file("pack/Scenes/Level3.json")},
        {"a bad argument", [] {}, "--level 1 --jobs 0", "--jobs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const ToolRun r = bot(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.errors.find(c.named), std::string::npos) << r.errors;
        EXPECT_EQ(std::count(r.errors.begin(), r.errors.end(), '\n'), 1) << r.errors;
        EXPECT_TRUE(r.out.empty()) << "no work done: " << r.out;
    }
}

// A level reached through Next runs its first frame in the frame it loads, one started with the
// program a frame after: a tap in the same frame of the level lands one frame later in the level's
// run. On a launcher turning 10 degrees a frame past one valid ball among walls, each first tap
// does through Next what the tap a frame later does started fresh.
TEST_F(LevelBot, ThroughNextATapLandsOneFrameLaterInTheLevelsRun) {
    bot::LevelSource source;
    source.level = 3;
    source.assetFolders = {dir_.file("pack"), std::string(GAME_SOURCE_ASSETS)};
    bot::LevelGame game(source);
    constexpr int kFirst = 40, kCount = 40;
    bot::SharedRecords<bot::ShotOutcome> fresh(kCount + 1), next(kCount + 1);
    for (bot::Phase phase : bot::kPhases) {
        const auto& out = phase == bot::Phase::Fresh ? fresh : next;
        const int status = bot::inCopy([&] {
            game.enter(phase);
            if (game.frame() != 0) return 1;  // frames count from the level's load
            for (int k = 0; k <= kCount; ++k) {
                game.stepTo(kFirst + k - 1);
                const int shot = bot::inCopy([&] {
                    out[static_cast<size_t>(k)] = bot::playShot(game, kFirst + k);
                    return 0;
                });
                if (shot != 0) return 2;
            }
            return 0;
        });
        ASSERT_EQ(status, 0) << bot::phaseName(phase)
                             << (status == 1 ? ": the level's frames do not start at 0"
                                             : ": a shot's copy of the game failed");
    }
    int crushed = 0;
    for (int k = 0; k < kCount; ++k) {
        SCOPED_TRACE("frame " + std::to_string(kFirst + k));
        EXPECT_EQ(bot::resultName(next[static_cast<size_t>(k)].result),
                  bot::resultName(fresh[static_cast<size_t>(k + 1)].result));
        crushed += fresh[static_cast<size_t>(k)].result == bot::ShotResult::Crushed;
    }
    EXPECT_GT(crushed, 0);
    EXPECT_LT(crushed, kCount) << "the frames tell the phases apart";
}

// The random player's timeline spans the plan it is measured against.
TEST(LevelBotParts, RandomPlayerSpansThePlansTimeline) {
    struct Case {
        std::vector<int> plan;
        int firstTo, gapTo;
    };
    const Case cases[] = {
        {{}, 108, 72},                // no plan: 1.2 s each, as an impatient player
        {{60, 90}, 108, 72},          // a quick plan stays within that
        {{350, 380, 800}, 800, 420},  // a patient one: up to its last tap and its longest gap
    };
    for (const Case& c : cases) {
        const bot::Timeline t = bot::Timeline::spanning(c.plan);
        EXPECT_EQ(t.firstFrom, bot::kFirstPlayableFrame - 1 + 12);
        EXPECT_EQ(t.firstTo, c.firstTo);
        EXPECT_EQ(t.gapTo, c.gapTo);
        for (const auto& play : bot::randomPlays(300, 4, t, 3)) {
            ASSERT_EQ(play.size(), 4u);
            EXPECT_GE(play[0], t.firstFrom);
            EXPECT_LE(play[0], t.firstTo);
            for (size_t i = 1; i < play.size(); ++i) {
                EXPECT_GE(play[i] - play[i - 1], t.gapFrom);
                EXPECT_LE(play[i] - play[i - 1], t.gapTo);
            }
        }
    }
}

// The random player's plays share their first taps in copies of one process; each must end as it
// would played alone from the start.
TEST(LevelBotParts, SharedRandomPlaysEndAsEachPlayedAlone) {
    bot::LevelSource source;
    source.level = 3;  // won by some random plays and lost by others
    bot::LevelGame game(source);
    constexpr int kPlays = 40;
    constexpr uint64_t kSeed = 7;
    const bot::Timeline timeline = bot::Timeline::spanning({});
    const bot::Difficulty shared = bot::measureDifficulty(game, kPlays, timeline, kSeed);
    int wins = 0;
    for (const std::vector<int>& play : bot::randomPlays(kPlays, game.shots(), timeline, kSeed))
        wins += bot::playPlan(game, bot::Phase::Fresh, play).levelWon;
    EXPECT_EQ(shared.wins, wins);
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, kPlays);
    EXPECT_EQ(bot::measureDifficulty(game, kPlays, timeline, kSeed).wins, shared.wins)
        << "the same seed, the same plays";
}
