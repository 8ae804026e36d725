// Recorded runs and plays: a recording played back gives the same trace (headless, and a window
// run with frame times that vary, played back headless and in the window), a level's best play
// made in the middle of a session plays alone to the same trace, the file's format round trip,
// and a table of broken and foreign recordings, each refused with one message and exit 2.
#include "engine/io/recording.h"

#include <gtest/gtest.h>

#include <map>

#include "app/options.h"
#include "app/runner.h"
#include "engine/ui/input_player.h"
#include "test_support.h"

using namespace testing_support;
using nlohmann::json;

namespace {

// A press on level 1's button at 5.5 s opens the level as 5.55 s begin.
constexpr double kLevelOneStart = 5.55;

// Opens in binary so files compare byte for byte. A file that cannot be opened reads as an empty
// string, the same as an empty file, so a comparison between two reads tells a change only if the
// first one held something.
std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A --press says in the trace where it landed; a recording holds the pointer itself, so a run
// played back has no such line. Everything else is the same.
std::vector<json> withoutPresses(std::vector<json> events) {
    // The order of the events left is kept, which matters because expectSameTrace compares them by
    // position. The list is taken by value, so the caller's own copy still has its presses. The
    // lookup of "event" on a const json needs the key to be there, so a trace line without it must
    // not reach this point.
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const json& e) { return e["event"] == "press"; }),
                 events.end());
    return events;
}

// Compares two traces event by event and stops at the first difference, so one early divergence
// does not bury the report under everything that follows from it. The ASSERT macros return from
// this helper alone: the calling test goes on to its next statement even when the traces differ.
void expectSameTrace(const std::vector<json>& played, const std::vector<json>& original,
                     const std::string& what) {
    // Must come before the loop, which indexes both lists by the length of the first.
    ASSERT_EQ(played.size(), original.size()) << what;
    for (size_t i = 0; i < played.size(); ++i)
        ASSERT_EQ(played[i], original[i]) << what << ": event " << i;
}

// The player's own folder (where a window's game keeps its files without --prefs), set up with
// files of their own for a run to leave as they are.
struct PlayersFolder {
    TempDir home;
    // These names must match the files the constructor writes. A name listed here without a file
    // would read as empty before and after a run, and comparing the two would prove nothing.
    const std::vector<std::string> files = {"prefs.json", "results.json", "plays.json"};
    PlayersFolder() {
        home.write("RingBreaker/RingBreaker/prefs.json", R"({"Eff": 0, "LastLevelNumber": 7})");
        home.write("RingBreaker/RingBreaker/results.json",
                   R"({"7": {"attempts": 9, "lossStreak": 9}})");
        home.write("RingBreaker/RingBreaker/plays.json", "{}");
    }
    // The setting that points the game at it.
    std::string env() const { return "XDG_DATA_HOME=" + home.path(); }
    // A snapshot to take before a run and compare after it. A file that was changed, emptied or
    // deleted in between gives a different map, because all three start with some text.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> out;
        for (const std::string& name : files)
            out[name] = slurp(home.file("RingBreaker/RingBreaker/" + name));
        return out;
    }
};

int count(const std::vector<json>& events, const std::string& event) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const json& e) { return e["event"] == event; }));
}

}  // namespace

// Fills a recording by hand, writes it to JSON text, parses that text and compares the result
// field by field. Going through dump() and parse() matters: the numbers have to survive being
// printed as decimals, not just a copy from one json value to another.
TEST(Recording, TheFileHoldsEveryKindOfInputAndReadsBackTheSame) {
    eng::Recording r;
    r.kind = "play";
    r.start.scene = "Level7";
    // This is 2^64 - 1, which fits neither a signed 64-bit integer nor a double (the nearest
    // double is 2^64), so the seed has to be written and read as an unsigned integer.
    r.start.seed = 18446744073709551615ull;  // the largest seed a run may have
    r.start.drawn = 123456;
    r.start.frame = 331;
    // Slightly off 331/60, which would print as 5.516666666666667. A reader that worked the time
    // out from the frame number instead of keeping the stored value would fail the exact
    // comparison below.
    r.start.realTime = 5.516666666666652;
    r.start.gameTime = 5.1;
    r.start.physicsTime = 0.01666678960124644;
    r.start.timeScale = 0.55f;
    r.start.width = 720;
    r.start.height = 1280;
    r.start.lang = "tr";
    r.start.trace = {false, nullptr, 3};
    r.start.prefs = {{"Eff", 1}};
    r.start.stores = {{"results", {{"7", {{"wins", 1}}}}}};
    // Six frames become four runs: three of 1/60, then one each of 0.0167, 0 and 1/3. A frame that
    // takes no time still counts as a frame, so frameCount() is 3 + 1 + 1 + 1 = 6.
    for (double s : {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.0167, 0.0, 1.0 / 3}) r.addFrame(s);
    ASSERT_EQ(r.frames.size(), 4u) << "equal frames in a row are one run";
    auto pointer = [](int64_t frame, eng::PointerPhase phase, float x, float y, int id,
                      float wheel = 0) {
        eng::RecordedInput in;
        in.frame = frame;
        in.pointer = {phase, {x, y}, id, wheel};
        return in;
    };
    // Entries stand in frame order, and two share frame 1, so their order within a frame has to
    // survive as well. With six frames the last usable number is 5, which the screen change below
    // takes.
    r.input = {pointer(0, eng::PointerPhase::Down, 540.25f, 1140.1f, 0),
               pointer(1, eng::PointerPhase::Move, 541, 1139, 0),
               pointer(1, eng::PointerPhase::Down, 10, 10, 1),
               pointer(2, eng::PointerPhase::Up, 541, 1139, 0),
               pointer(3, eng::PointerPhase::Wheel, 300, 400, 0, -1.5f)};
    eng::RecordedInput key, focus, screen;
    key.frame = 3;
    key.kind = eng::RecordedInput::Kind::Key;
    key.key = eng::Key::Escape;
    focus.frame = 4;
    focus.kind = eng::RecordedInput::Kind::Focus;
    screen.frame = 5;
    screen.kind = eng::RecordedInput::Kind::Screen;
    screen.width = 1280;
    screen.height = 720;
    r.input.insert(r.input.end(), {key, focus, screen});
    r.info = {{"stars", 3}};

    // The text is parsed afresh here, and the ASSERT has to stand before the first use of back,
    // since a refused recording gives nothing to look into.
    std::string error;
    const auto back = eng::recordingFrom(json::parse(eng::recordingJson(r).dump()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->kind, r.kind);
    EXPECT_EQ(back->start.seed, r.start.seed);
    EXPECT_EQ(back->start.drawn, r.start.drawn);
    EXPECT_EQ(back->start.frame, r.start.frame);
    EXPECT_EQ(back->start.realTime, r.start.realTime) << "times are kept to the last bit";
    EXPECT_EQ(back->start.physicsTime, r.start.physicsTime);
    EXPECT_EQ(back->start.timeScale, r.start.timeScale);
    EXPECT_EQ(back->start.width, 720);
    EXPECT_EQ(back->start.trace, r.start.trace);
    EXPECT_EQ(back->start.prefs, r.start.prefs);
    EXPECT_EQ(back->start.stores, r.start.stores);
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->frameCount(), 6);
    EXPECT_EQ(back->input, r.input);
    EXPECT_EQ(back->info, r.info);
}

TEST(Recording, AHeadlessRunPlaysBackToTheSameTrace) {
    // From the splash through the main page and the level select into level 1, won by its plan,
    // and on to level 2 through the win panel.
    TempDir dir;
    // The plan's times count from the start of the level. This run reaches level 1 through the
    // menus, so kLevelOneStart is added to both taps; without it they would land on the earlier
    // pages.
    const std::vector<double> plan = planOf(1);
    // The single quotes keep the space and the parentheses of the button's name within one
    // argument.
    const std::string run =
        "--headless --seed 5 --seconds 12 --press 3.9@Play "
        "--press '5.5@Level (1)' --tap " +
        std::to_string(kLevelOneStart + plan[0]) + " --tap " +
        std::to_string(kLevelOneStart + plan[1]) + " --press 11@NextButton";
    const ProgramRun original =
        runGame(run + " --prefs " + dir.file("prefs.json") + " --record " + dir.file("run.json") +
                " --trace " + dir.file("original.jsonl"));
    ASSERT_EQ(original.status, 0) << original.errors;
    const std::vector<json> events = traceOf(dir.file("original.jsonl"));
    // Guards against an empty success: a run that got stuck on an early page would play back to
    // the same short trace and pass the comparison.
    ASSERT_GT(count(events, "scene"), 4) << "the run went through the pages and two levels";

    // A replay writes neither the files the run was made with nor the player's own.
    std::map<std::string, std::string> made;
    for (const char* name : {"prefs.json", "results.json", "plays.json"})
        made[name] = slurp(dir.file(name));
    ASSERT_NE(made["prefs.json"], "") << "the run kept its progress";
    // The replay is given no --prefs, so the player's folder is where it could write by default.
    // Pointing XDG_DATA_HOME at a prepared one lets the test see such a write without touching the
    // real folder of whoever runs it.
    const PlayersFolder player;
    const auto players = player.contents();
    const ProgramRun played = runGame(
        "--headless --replay " + dir.file("run.json") + " --trace " + dir.file("played.jsonl"),
        player.env());
    ASSERT_EQ(played.status, 0) << played.errors;
    // Presses are dropped from the original side alone, so a press line appearing in the replay's
    // trace would count as a difference.
    expectSameTrace(traceOf(dir.file("played.jsonl")), withoutPresses(events), "headless");
    for (const auto& [name, text] : made) EXPECT_EQ(slurp(dir.file(name)), text) << name;
    EXPECT_EQ(player.contents(), players);
}

TEST(Recording, AWindowRunWithVaryingFrameTimesPlaysBackHeadlessAndInTheWindow) {
    TempDir dir;
    const std::vector<double> plan = planOf(1);
    // The level is opened directly, so the plan's times are used as they are. The run goes on for
    // 1.5 s after the last shot, leaving its outcome time to reach the trace.
    const ProgramRun original =
        runGame("--level 1 --tap 1.5 --tap " + std::to_string(plan[0]) + " --tap " +
                    std::to_string(plan[1]) + " --seconds " + std::to_string(plan[1] + 1.5) +
                    " --prefs " + dir.file("prefs.json") + " --record " + dir.file("run.json") +
                    " --trace " + dir.file("original.jsonl"),
                windowEnv());
    ASSERT_EQ(original.status, 0) << original.errors;
    const eng::Recording recording = eng::readRecordingFile(dir.file("run.json"));
    // Equal neighbouring frames merge into one run, so more than ten runs means the frame time
    // changed at least ten times. Without that the test would cover nothing a steady headless run
    // does not.
    EXPECT_GT(recording.frames.size(), 10u) << "a window's frames are not all alike";
    const std::vector<json> events = withoutPresses(traceOf(dir.file("original.jsonl")));
    ASSERT_GT(count(events, "flag"), 3);

    const ProgramRun headless = runGame("--headless --replay " + dir.file("run.json") +
                                        " --trace " + dir.file("headless.jsonl"));
    ASSERT_EQ(headless.status, 0) << headless.errors;
    expectSameTrace(traceOf(dir.file("headless.jsonl")), events, "played headless");

    // The window's game keeps the player's files in their folder; a replay leaves them be.
    const PlayersFolder player;
    const auto players = player.contents();
    const ProgramRun window =
        runGame("--replay " + dir.file("run.json") + " --trace " + dir.file("window.jsonl"),
                windowEnv() + " " + player.env());
    ASSERT_EQ(window.status, 0) << window.errors;
    expectSameTrace(traceOf(dir.file("window.jsonl")), events, "played in the window");
    EXPECT_EQ(player.contents(), players) << "the player's files are as they were";
}

// A best play starts at a later frame of the session, not at frame 0. The test cuts the session's
// trace to the frames the lone replay covers and expects the same events there, frame numbers
// included.
TEST(Recording, ALevelsBestPlayMadeInASessionPlaysAloneToTheSameTrace) {
    TempDir dir;
    // Through the main page and the level select into level 1, won by its plan.
    const std::vector<double> plan = planOf(1);
    const ProgramRun original =
        runGame("--headless --seconds 12 --press 3.9@Play --press '5.5@Level (1)' --tap " +
                std::to_string(kLevelOneStart + plan[0]) + " --tap " +
                std::to_string(kLevelOneStart + plan[1]) + " --prefs " + dir.file("prefs.json") +
                " --trace " + dir.file("original.jsonl"));
    ASSERT_EQ(original.status, 0) << original.errors;
    // plays.json holds one entry per level number, each a complete recording, which is why an
    // entry dumped to a file of its own can be given to --replay.
    const json plays = json::parse(slurp(dir.file("plays.json")));
    ASSERT_TRUE(plays.contains("1")) << plays.dump();
    EXPECT_EQ(plays["1"]["info"]["stars"], 3);
    EXPECT_EQ(plays["1"]["info"]["shotsLeft"], 3);
    dir.write("best.json", plays["1"].dump());

    const ProgramRun played = runGame("--headless --replay " + dir.file("best.json") + " --trace " +
                                      dir.file("played.jsonl"));
    ASSERT_EQ(played.status, 0) << played.errors;
    const std::vector<json> alone = traceOf(dir.file("played.jsonl"));
    ASSERT_FALSE(alone.empty());
    // The lone replay goes on with the session's frame numbers, so its first and last events give
    // the range to cut from the session. Both ends are inclusive; front() and back() need the
    // check for an empty trace above.
    const int first = alone.front()["frame"], last = alone.back()["frame"];
    std::vector<json> inSession;
    for (const json& e : withoutPresses(traceOf(dir.file("original.jsonl"))))
        if (e["frame"] >= first && e["frame"] <= last) inSession.push_back(e);
    expectSameTrace(alone, inSession, "the best play alone");
    // The name is looked up last, after the event is known to be a removal, because other kinds of
    // event need not have that key.
    EXPECT_TRUE(std::any_of(alone.begin(), alone.end(), [&](const json& e) {
        return e["frame"] == first && e["event"] == "remove" && e["name"] == "SoundManager";
    })) << "the level's own sound service gives way to the one already there, as in the session";
}

TEST(Recording, AWindowsLongFramesAreKeptAndPlayedBackInTheirTime) {
    // Between two of a window's frames: a hitch, a computer asleep for hours.
    TempDir dir;
    Options o;
    o.headless = true;
    o.scene = "Level1";
    o.recordPath = dir.file("run.json");
    // No two neighbours are equal, so each frame stays a run of its own and frames[3] below is the
    // fourth frame. Its five hours, 18000 s, are cut to kLongestRecordedFrame when recorded.
    const double frames[] = {1.0 / 60, 0.6, 1.0 / 60, 5 * 3600.0, 1.0 / 60};
    {
        // The session lives in a block of its own, so it is gone before its file is read back. An
        // empty string from saveRecording() means the file was written.
        GameSession session(o);
        for (double seconds : frames) session.frame(seconds, false);
        ASSERT_EQ(session.saveRecording(), "");
    }
    eng::Recording recording;
    try {
        recording = eng::readRecordingFile(o.recordPath);
    } catch (const eng::LoadError& e) {
        FAIL() << "the game reads its own recording: " << e.what();
    }
    ASSERT_EQ(recording.frameCount(), 5);
    EXPECT_EQ(recording.frames[3].seconds, eng::kLongestRecordedFrame) << "hours are one frame";

    // A window plays it back paced by its clock: each frame comes when its time has passed.
    Options replay;
    replay.headless = true;
    replay.replayPath = o.recordPath;
    // Fills in the options from the recording, so it has to run before the session is built from
    // them.
    ASSERT_EQ(readReplay(replay), 0);
    GameSession played(replay);
    const auto* player = played.engine().system<eng::InputPlayer>();
    const int start = played.engine().frameCount();
    double waited = 0;
    // A hundred steps are about 1.67 s. The first three recorded frames need 1/60 + 0.6 + 1/60,
    // about 0.63 s, so they have come by then, while the fourth is still waiting for its much
    // longer time. The loop's limit keeps a replay that never ends from hanging the test.
    for (int i = 0; i < 100 && player->playingRun(); ++i, waited += 1.0 / 60)
        played.frame(1.0 / 60, false);
    EXPECT_EQ(played.engine().frameCount() - start, 3) << "the 0.6 s frame came in its time";
    EXPECT_GE(waited, 0.6);
    // Ten tenths add up to one whole longest frame, enough for the fourth frame on top of the time
    // already waited. The single step after them brings the fifth.
    for (int i = 0; i < 10; ++i) played.frame(eng::kLongestRecordedFrame / 10, false);
    played.frame(1.0 / 60, false);
    EXPECT_FALSE(player->playingRun()) << "and so did the longest";
    EXPECT_EQ(played.engine().frameCount() - start, 5);
}

TEST(Recording, BrokenAndForeignRecordingsAreRefusedWithOneMessage) {
    // The base for the table: one run of 60 frames, numbered 0 to 59, and one input on frame 10.
    // Each row built by with() spoils a single place, so its refusal can be put down to that
    // place.
    const json good = json::parse(R"({"format": "ring-breaker-recording", "version": 1,
        "kind": "run", "start": {"scene": "Level1", "seed": 0, "drawn": 0,
        "clock": {"frame": 0, "t": 0, "gt": 0, "physics": 0, "timeScale": 1},
        "screen": [1080, 1920], "lang": "en", "prefs": {}, "stores": {}},
        "frames": [[0.016666666666666666, 60]], "input": [[10, "down", 540, 960, 0]]})");
    // Works on a copy, so the rows do not affect one another. A nullptr value leaves the key in
    // the file with null in it rather than removing it.
    auto with = [&](const std::string& pointer, const json& value) {
        json j = good;
        j[json::json_pointer(pointer)] = value;
        return j.dump();
    };
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"not JSON", "{\"format\": ", "not a recording of this game"},
        {"a list", "[1, 2]", "not a recording of this game"},
        {"no format", with("/format", nullptr), "not a recording of this game"},
        {"another program's", with("/format", "some-other-recording"),
         "not a recording of this game"},
        {"a newer version", with("/version", 2), "newer version"},
        {"no kind", with("/kind", "movie"), "\"kind\""},
        {"no frames", with("/frames", json::array()), "frames"},
        {"a negative frame time", with("/frames/0/0", -0.01), "frames[0]"},
        {"a frame of two hours", with("/frames/0", 7200), "frames[0]"},
        {"a run of no frames", with("/frames/0/1", 0), "count"},
        {"more frames than a run has", with("/frames/0/1", 2000000000), "frames"},
        {"input after the last frame", with("/input/0/0", 60), "input[0] frame"},
        {"input out of order",
         with("/input", json::parse(R"([[5, "up", 1, 1, 0], [4, "up", 1, 1, 0]])")),
         "input[1] frame"},
        {"an unknown input", with("/input/0/1", "shake"), "input[0]"},
        {"a key the game has not", with("/input", json::parse(R"([[1, "key", "F1"]])")), "key"},
        {"a pointer far off screen", with("/input/0/2", 1e9), "input[0] x"},
        {"a screen too small", with("/start/screen", {4, 4}), "start.screen"},
        {"a negative seed", with("/start/seed", -1), "start.seed"},
        {"more random numbers drawn than a session draws", with("/start/drawn", 1000000000),
         "start.drawn"},
        {"no scene", with("/start/scene", nullptr), "scene"},
        {"a scene the game has not", with("/start/scene", "Level999"), "Level999"},
        {"preferences that are not numbers", with("/start/prefs", {{"Eff", "on"}}), "prefs"},
    };
    // The checks are EXPECTs, so a failing row does not hide the ones after it. The message has to
    // name the file as well as the faulty part, and standard output has to stay empty.
    for (const auto& c : cases) {
        TempDir dir;
        const std::string file = dir.write("run.json", c.text);
        const ProgramRun run = runGame("--headless --replay " + file);
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.errors;
        EXPECT_EQ(lineCount(run.errors), 1) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(file), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_EQ(run.out, "") << c.name;
    }
    const ProgramRun missing = runGame("--headless --replay /nonexistent/run.json");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(lineCount(missing.errors), 1) << missing.errors;
    TempDir dir;
    // The control: if the untouched base were refused too, the rows above would pass for the wrong
    // reason.
    const ProgramRun fine = runGame("--headless --replay " + dir.write("run.json", good.dump()));
    EXPECT_EQ(fine.status, 0) << "the table's good recording plays: " << fine.errors;
}
