// A level played headless through the real program: scripted taps on the play area, the trace
// of what follows (shots, contacts, win and loss sequences, sounds, progress keys).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// Each test starts the real game binary as a child process and judges it by what it leaves behind:
// a trace file with one JSON event per line and a report on standard output. play() builds the
// command, waits for the process to end and parses both into a PlayRun. Its helpers then narrow
// the events by kind, flag name or clip and keep the trace order, so index 0 is the earliest. The
// last test builds its own commands instead, because it needs two processes at once on one
// preference file.
struct PlayRun {
    int status = -1;
    std::vector<json> events;
    json report;
    std::vector<json> of(const std::string& event) const {
        std::vector<json> out;
        for (auto& e : events)
            if (e["event"] == event) out.push_back(e);
        return out;
    }
    std::vector<json> flag(const std::string& name) const {
        std::vector<json> out;
        for (auto& e : of("flag"))
            if (e["name"] == name) out.push_back(e);
        return out;
    }
    std::vector<json> sounds(const std::string& clip) const {
        std::vector<json> out;
        for (auto& e : of("sound"))
            if (e["clip"] == clip) out.push_back(e);
        return out;
    }
    // Game time at which the flag first became true, or -1.
    double firstTrue(const std::string& name) const {
        // The -1 for a flag that never became true lets one comparison do two jobs: "< 0" means it
        // never happened, and "> 1.0" fails both when it came too early and when it never came.
        for (auto& e : flag(name))
            if (e["value"] == true) return e["gt"].get<double>();
        return -1;
    }
};

PlayRun play(const std::string& scene, const std::string& args, double seconds = 3) {
    TempDir dir;
    const std::string trace = dir.file("trace.jsonl");
    const std::string out = dir.file("report.json");
    // args is pasted into the shell line as it stands, so one string can carry several options, or
    // none when it is empty.
    const std::string command = std::string(GAME_BINARY) + " --headless --scene-file " + scene +
                                " --seconds " + std::to_string(seconds) + " --trace " + trace +
                                " --report " + args + " > " + out;
    PlayRun run;
    // This is the raw wait status, not an exit code, so compare it only with 0 unless it is
    // decoded first.
    run.status = std::system(command.c_str());
    std::ifstream in(trace);
    // Blank lines are skipped because json::parse throws on empty text.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.events.push_back(json::parse(line));
    std::ifstream rep(out);
    std::string text((std::istreambuf_iterator<char>(rep)), std::istreambuf_iterator<char>());
    // With no output the report stays null, and indexing it through a const PlayRun throws, which
    // fails the test.
    if (!text.empty()) run.report = json::parse(text);
    return run;
}

std::string fixture(const std::string& name) {
    return fixtureFolder() + "/" + name;
}

}  // namespace

TEST(LevelPlay, ATapThroughTheOpenRingWins) {
    const PlayRun run = play(fixture("level_open.json"), "--tap 1.0");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.sounds("Music/shoot").size(), 1u);
    // The size is asserted before the indexing below: one event for the starting count of 3, one
    // for the shot that leaves 2.
    ASSERT_EQ(run.of("hak").size(), 2u);
    EXPECT_EQ(run.of("hak")[0]["value"], 3);
    EXPECT_EQ(run.of("hak")[1]["value"], 2);
    EXPECT_GT(run.firstTrue("GameWin"), 1.0);
    EXPECT_LT(run.firstTrue("GameOver"), 0) << "no loss";
    EXPECT_EQ(run.sounds("Music/Win").size(), 1u) << "the win sound plays once";
    // The keys follow from the fixture's build index 12: its own Done key and the Unlocked key of
    // 12 + 1.
    EXPECT_EQ(run.report["prefs"]["12Done"], 1);
    EXPECT_EQ(run.report["prefs"]["13Unlocked"], 1);
    EXPECT_EQ(run.report["prefs"]["LastLevelNumber"], 12);
    bool burst = false;
    for (auto& s : run.of("spawn"))
        burst = burst || (s["template"] == "Win/WinPatlama" && s["at"] == json::array({0.0, 0.0}));
    EXPECT_TRUE(burst) << "the win burst spawns once at the origin";
    bool panel = false;
    for (auto& s : run.of("show")) panel = panel || s["object"] == "WinPanel";
    EXPECT_TRUE(panel);
}

TEST(LevelPlay, TapsInTheStartUpWindowFireNothing) {
    // Both taps come before GamePlaying turns true at 0.6 s, so all three shots must still be
    // there. The tolerance of 0.02 s is a little over one frame at 60 a second.
    const PlayRun run = play(fixture("level_open.json"), "--tap 0.3 --tap 0.55");
    EXPECT_TRUE(run.sounds("Music/shoot").empty());
    EXPECT_EQ(run.report["_hak"], 3);
    EXPECT_NEAR(run.firstTrue("GamePlaying"), 0.6, 0.02);
}

TEST(LevelPlay, AWallLosesAfterItsGrace) {
    const PlayRun run = play(fixture("level_walled.json"), "--tap 1.0");
    const double lost = run.firstTrue("GameOver");
    ASSERT_GT(lost, 1.0);
    EXPECT_EQ(run.sounds("Music/Lose").size(), 1u);
    EXPECT_TRUE(run.report["prefs"].empty()) << "a loss writes no progress";
    bool olum = false;
    for (auto& s : run.of("spawn")) olum = olum || s["template"] == "BulletOlum";
    EXPECT_TRUE(olum);
    std::vector<double> scales;
    for (auto& e : run.of("timescale")) scales.push_back(e["value"].get<double>());
    ASSERT_FALSE(scales.empty());
    EXPECT_NEAR(scales.front(), 0.55, 1e-6) << "slow motion begins with the loss";
    for (double s : scales)
        EXPECT_TRUE(std::abs(s - 0.55) < 1e-6 || std::abs(s - 0.9) < 1e-6 || s == 1.0);
}

TEST(LevelPlay, AValidBallStopsTheBulletBeforeTheWall) {
    const PlayRun run = play(fixture("level_ballthenwall.json"), "--tap 1.0", 2.0);
    // Neither flag was ever true: the ball used up the bullet, and the level is still undecided.
    EXPECT_LT(run.firstTrue("GameOver"), 0);
    EXPECT_LT(run.firstTrue("GameWin"), 0);
    bool burst = false;
    for (auto& s : run.of("spawn")) burst = burst || s["template"] == "BulletPatlama";
    EXPECT_TRUE(burst);
}

TEST(LevelPlay, ABulletStopsAtWhatATurningAreaHoldsInItsWay) {
    struct Case {
        const char* fixture;
        bool lost;
        size_t crushSounds;
        const char* effect;  // spawned where the bullet stopped, just short of the first piece
        double stopX;
    };
    // The area turns slowly; the first piece on the bullet's path stands at x = 3 and another
    // at 5, beyond it. The bullet stops at the first and never reaches the second.
    const Case cases[] = {
        {"level_turningwall.json", true, 0, "BulletOlum",
         3 - 0.065 - 0.2},  // a wall, a valid ball beyond
        {"level_turningball.json", false, 1, "BulletPatlama",
         3 - 0.54 - 0.2},  // a valid ball, a wall ball beyond
    };
    for (const Case& c : cases) {
        const PlayRun run = play(fixture(c.fixture), "--tap 1.0", 2.0);
        EXPECT_EQ(run.firstTrue("GameOver") > 0, c.lost) << c.fixture;
        EXPECT_EQ(run.sounds("Music/crush2").size(), c.crushSounds) << c.fixture;
        std::vector<json> stops;
        for (auto& s : run.of("spawn"))
            if (s["template"] == c.effect) stops.push_back(s);
        ASSERT_EQ(stops.size(), 1u) << c.fixture;
        EXPECT_NEAR(stops[0]["at"][0].get<double>(), c.stopX, 0.02) << c.fixture;
    }
}

TEST(LevelPlay, AnExplodingBallThatABulletCrossesWithinOneStepDetonatesOnce) {
    // The bullet passes through the exploding ball at x = 3 between two steps' ends; the blast
    // must not meet it again as a new bullet while it lives on for 0.01 s, whether it flies on
    // or stops at a wall just behind the ball in the same step.
    struct Case {
        const char* fixture;
        size_t wallBursts;  // the blast crushes the wall ball of its group, where it has one
    };
    for (const Case c : {Case{"level_bombpass.json", 1}, Case{"level_bombthenwall.json", 0}}) {
        const PlayRun run = play(fixture(c.fixture), "--tap 1.0", 2.0);
        EXPECT_EQ(run.sounds("Music/crush2").size(), 1u) << c.fixture;
        size_t blasts = 0, wallBursts = 0;
        for (auto& s : run.of("spawn")) {
            blasts += s["template"] == "ExpoTopPatlama";
            wallBursts += s["template"] == "TopPatlama" && s["at"] == json::array({0.0, -3.0});
        }
        EXPECT_EQ(blasts, 1u) << c.fixture;
        EXPECT_EQ(wallBursts, c.wallBursts) << c.fixture;
        EXPECT_LT(run.firstTrue("GameOver"), 0) << c.fixture;
    }
}

TEST(LevelPlay, NoShotsLosesJustAfterTheGrace) {
    const PlayRun run = play(fixture("level_noshots.json"), "");
    const double lost = run.firstTrue("GameOver");
    EXPECT_GT(lost, 1.3);
    // 1.3 + 2.5 / 60 is about 1.342 s, which leaves two and a half frames for the loss to show
    // after the grace.
    EXPECT_LT(lost, 1.3 + 2.5 / 60);
}

TEST(LevelPlay, CoolDownDropsTapsThatComeTooFast) {
    struct Case {
        const char* taps;
        size_t shots;
    };
    // Gaps of 0.1 s and 0.2 s put the cool-down between them. In this fixture the ball stops the
    // first bullet without deciding the level, so the second tap still meets a level in play.
    for (const Case c : {Case{"--tap 1.0 --tap 1.1", 1}, Case{"--tap 1.0 --tap 1.2", 2}}) {
        const PlayRun run = play(fixture("level_ballthenwall.json"), c.taps, 1.5);
        EXPECT_EQ(run.sounds("Music/shoot").size(), c.shots) << c.taps;
    }
}

TEST(LevelPlay, TwoInstancesWinningAtOnceBothKeepTheirWin) {
    // The same level under two build indices, won by two programs that share one preference file,
    // the overlap forced whatever the machine's load: the second has read the file before the
    // first starts, and writes only after the first has played its level through and written. A
    // save that wrote what it had read, instead of merging onto the newest file, would lose the
    // first one's win.
    TempDir dir;
    std::ifstream in(fixture("level_open.json"));
    std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string other =
        dir.write("level_open_20.json",
                  scene.replace(scene.find("\"buildIndex\": 12"), 16, "\"buildIndex\": 20"));
    const std::string prefs = dir.write("prefs.json", "{}\n");
    auto read = [&] {
        std::ifstream saved(prefs);
        return json::parse(saved);
    };
    // The second reading the file shows as the file closed unwritten.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, prefs.c_str(), IN_CLOSE_NOWRITE), 0);
    // The folder's lock, held here, keeps the second from saving, and once it has read the file
    // it is stopped until the first is done (before its closing save, which waits 5 s for the
    // lock, has given up). Exec keeps the program's pid the shell's.
    HeldLock lock(dir.path());
    const std::string secondCommand =
        "exec " + std::string(GAME_BINARY) + " --headless --scene-file " + other +
        " --seconds 3 --tap 2.0 --prefs " + prefs + " > /dev/null 2> " + dir.file("second.txt");
    const char* argv[] = {"sh", "-c", secondCommand.c_str(), nullptr};
    pid_t second = -1;
    ASSERT_EQ(posix_spawn(&second, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ),
              0);
    // Never left stopped, whatever fails below.
    struct Reaped {
        pid_t pid;
        int status = -1;
        int wait() {
            if (pid > 0) {
                kill(pid, SIGCONT);
                waitpid(pid, &status, 0);
                pid = -1;
            }
            return status;
        }
        ~Reaped() {
            if (pid > 0) kill(pid, SIGKILL);
            wait();
        }
    } secondRun{second};
    pollfd read_ready{watch, POLLIN, 0};
    const bool secondHasRead = poll(&read_ready, 1, 60000) == 1;
    close(watch);
    ASSERT_TRUE(secondHasRead) << "the second program never read the preference file";
    ASSERT_EQ(kill(second, SIGSTOP), 0);
    lock.release();
    const std::string first = std::string(GAME_BINARY) + " --headless --scene-file " +
                              fixture("level_open.json") + " --seconds 3 --tap 1.0 --prefs " +
                              prefs + " > /dev/null 2> " + dir.file("first.txt");
    ASSERT_EQ(std::system(first.c_str()), 0);
    const json afterFirst = read();
    EXPECT_EQ(afterFirst.value("12Done", 0), 1) << afterFirst.dump();
    ASSERT_FALSE(afterFirst.contains("20Done"))
        << "the second program saved before the first was done: the overlap was not forced";
    ASSERT_EQ(secondRun.wait(), 0);
    const json store = read();
    EXPECT_EQ(store.value("12Done", 0), 1) << store.dump();
    EXPECT_EQ(store.value("20Done", 0), 1) << store.dump();
    EXPECT_EQ(store.value("13Unlocked", 0), 1) << store.dump();
    EXPECT_EQ(store.value("21Unlocked", 0), 1) << store.dump();
}
