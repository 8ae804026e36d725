// The level bot (tools/level_bot) on small fixture levels (tests/scenes/level_bot): it proves an
// open level, stores the plan so that the level tool's check and a replay accept it, measures
// the random player; it fails a level without a way out and one whose only plan needs a window a
// person cannot hit; and bad input stops it with one message and exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "level_game.h"
#include "level_tool/description.h"
#include "plan_check.h"
#include "random_player.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

fs::path repoRoot() {
    return fs::weakly_canonical(fs::path(TEST_SCENES) / ".." / "..");
}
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
    std::ifstream out(dir.file("out")), err(dir.file("err"));
    r.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    r.errors.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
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
    static std::string assets() { return " --assets " + (repoRoot() / "assets").string(); }
    // The report of one level from a --json - run.
    static json report(const ToolRun& r) { return json::parse(r.out)["levels"][0]; }

    TempDir dir_;
};

}  // namespace

TEST_F(LevelBot, ProvesAnOpenLevelAndStoresThePlanTheChecksAccept) {
    const ToolRun found = bot("--level 1 --write --players 200 --json -");
    ASSERT_EQ(found.status, 0) << found.errors;
    const json r = report(found);
    // A still launcher facing a ring of valid balls: crush the one in front, go out through its
    // gap.
    EXPECT_EQ(r["taps"].size(), 2u);
    EXPECT_TRUE(r["ok"]);
    for (const json& w : r["windows"])
        EXPECT_GE(w["seconds"].get<double>(), 0.5) << "nothing moves: any moment will do";
    EXPECT_EQ(r["randomPlayer"]["share"], 1.0);
    EXPECT_EQ(r["randomPlayer"]["medianShots"], 2.0);
    EXPECT_EQ(r["randomPlayer"]["difficulty"], 0.0);

    const levels::Description d = levels::readDescription(description(1), {});
    ASSERT_TRUE(d.plan.has_value());
    EXPECT_EQ(d.plan->taps, r["taps"].get<std::vector<double>>());
    EXPECT_EQ(d.plan->proof, d.fingerprint);
    EXPECT_EQ(make("--check").status, 0) << "the stored plan is current";
    const ToolRun replayed = bot("--level 1 --replay");
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.errors;

    // Searching again keeps a stored plan that is no worse than the one found.
    const ToolRun again = bot("--level 1 --write --json -");
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_FALSE(report(again)["written"]);
    EXPECT_NE(report(again).value("note", "").find("kept the stored plan"), std::string::npos)
        << again.out;
    EXPECT_EQ(levels::readDescription(description(1), {}).plan->taps, d.plan->taps);

    // Edited afterwards, the level needs proving again.
    json edited = json::parse(std::ifstream(description(1)));
    edited["shots"] = 4;
    std::ofstream(description(1)) << edited.dump(2);
    ASSERT_EQ(make().status, 0);
    const ToolRun stale = bot("--level 1 --replay");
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
        {3, "unfair"},  // one valid ball among walls, passed by a launcher turning at 600 degrees a
                        // second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Level" + std::to_string(c.level));
        const ToolRun r =
            bot("--level " + std::to_string(c.level) + " --write --players 100 --json -");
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

// The random player's plays share their first taps in copies of one process; each must end as it
// would played alone from the start.
TEST(LevelBotParts, SharedRandomPlaysEndAsEachPlayedAlone) {
    bot::LevelSource source;
    source.level = 3;  // won by some random plays and lost by others
    bot::LevelGame game(source);
    constexpr int kPlays = 40;
    constexpr uint64_t kSeed = 7;
    const bot::Difficulty shared = bot::measureDifficulty(game, kPlays, kSeed);
    int wins = 0;
    for (const std::vector<int>& play : bot::randomPlays(kPlays, game.shots(), kSeed))
        wins += bot::playPlan(game, play).levelWon;
    EXPECT_EQ(shared.wins, wins);
    EXPECT_GT(wins, 0);
    EXPECT_LT(wins, kPlays);
    EXPECT_EQ(bot::measureDifficulty(game, kPlays, kSeed).wins, shared.wins)
        << "the same seed, the same plays";
}
