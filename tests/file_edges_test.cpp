// Every program of the project at the edges of the file system, one table per kind of edge: a full
// disk (stood in for by a file size limit, so the everyday suite needs no mount), a device, a FIFO,
// a symbolic link, a loop of links, a name too long, a preference folder's lock another instance
// holds, and saved values at the ends of their range. Each row runs the real program and shows its
// status, its one message (one line; a row that says more says how many and why: a save that fails
// for each store it tries, --check's report with its count), and the old file whole (or the
// device, FIFO or link as it was).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "test_support.h"

using namespace testing_support;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The default both for Sandbox::old, which plants it, and for whole, which compares with it, so a
// row that needs no special text names just the file. It is no valid JSON, sound or picture, so it
// cannot be mistaken for what a program writes.
const std::string kOld = "the old file, which must stay whole\n";
// Valid preferences with one key that winning level 1 does not touch. After a save that works,
// "Eff" must still stand beside the three new keys, which shows that the save merges into the old
// values instead of replacing them.
const std::string kOldPrefs = "{\"Eff\": 0}\n";
const std::string kAssets = std::string(SOURCE_FOLDER) + "/assets";
// A still launcher before a ring of valid balls: these taps win it.
const std::string kWinLevelOne = " --level 1 --seconds 3 --tap 1.275 --tap 1.725";
// A hang shows as status 124 rather than as a stuck test.
const std::string kNoHang = "timeout -k 5 120";

// The file type bits of what stands at the path itself. lstat does not follow a link, so a link
// gives S_IFLNK whatever it leads to. When nothing is there the result is 0, which equals none of
// the types the rows expect, so a vanished file fails the check.
mode_t kindOf(const std::string& path) {
    // The word struct is needed here: the function named stat hides the type of the same name.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The folder a row works in, and the places it makes there.
class Sandbox {
public:
    // Gives the path without making the file, so the checks can ask fs::exists on it and expect
    // false.
    std::string file(const std::string& name) const { return dir_.file(name); }
    // A file of `text` (made with its folders); its path.
    std::string old(const std::string& name, const std::string& text = kOld) const {
        return dir_.write(name, text);
    }
    // The target is stored as given and need not exist. A relative one is resolved from the link's
    // own folder, not from the working directory: in/Level1.json needs "../real/Level1.json" to
    // reach the sandbox's "real".
    std::string link(const std::string& name, const std::string& to) const {
        fs::create_directories(fs::path(file(name)).parent_path());
        // Throws when the name is already taken, which is why rows that put a link in place of a
        // made file remove or rename that file first.
        fs::create_symlink(to, file(name));
        return file(name);
    }
    // Makes the named pipe with its folders. mkfifo does not replace a file, so a row that wants
    // the pipe where a scene or description stands has to remove that one first.
    std::string fifo(const std::string& name) const {
        fs::create_directories(fs::path(file(name)).parent_path());
        ::mkfifo(file(name).c_str(), 0644);
        return file(name);
    }
    // Two links that lead to each other; the first one's path.
    std::string loop(const std::string& name) const {
        // This link can be made before the name it points at exists, since a link's target is not
        // looked up when it is made. For "in" the result is in.other -> in and in -> in.other, so
        // opening either never reaches a file.
        link(name + ".other", file(name));
        return link(name, file(name + ".other"));
    }
    // A path in a folder whose name is longer than any file system allows.
    std::string tooLong(const std::string& name) const {
        // Common Linux file systems take 255 bytes in one part of a path, so the 300 letters fail
        // wherever they stand. The path is only composed here; nothing is created, and nothing can
        // be.
        return file(std::string(300, 'x') + "/" + name);
    }
    // The level tools' folders: the descriptions in `in`, the scenes in `out` (those make_levels
    // makes; level_bot plays them, named by `scenes` = "--scenes"), and the game's assets. By
    // default the sandbox's own "in" and "out".
    std::string levelFolders(const std::string& scenes = "--out", std::string in = {},
                             std::string out = {}) const {
        // A default argument cannot call the member function file, so an empty string stands for
        // the sandbox's own folder. It also lets a row change just the output folder by passing {}
        // for the input.
        if (in.empty()) in = file("in");
        if (out.empty()) out = file("out");
        return "--in " + in + " " + scenes + " " + out + " --assets " + kAssets;
    }
    // The level bot's fixture levels in "in", and their scenes made into "out".
    void levels() const {
        // Works on copies, so that level_bot --write changes a description in the sandbox and not
        // the fixture in the source tree. Call it before planting an edge in "in" or "out": the
        // copying and the making expect ordinary files there.
        fs::create_directories(file("in"));
        for (const auto& f : fs::directory_iterator(fs::path(TEST_SCENES) / "level_bot"))
            fs::copy_file(f.path(), fs::path(file("in")) / f.path().filename());
        // Runs with no wrap, so the scenes are made without the file size limit that the row sets
        // for the program under test.
        const ProgramRun made = runProgram(tool("make_levels"), levelFolders());
        // A failed ASSERT returns from this method alone, not from the row's prepare function or
        // the test. The test body therefore asks HasFatalFailure once prepare is back.
        ASSERT_EQ(made.status, 0) << made.errors;
    }
    // An asset folder the web packer takes: a build list and a scene.
    std::string assets() const {
        // The list names scene A, the one file written into Scenes below. Rows that test a bad
        // asset add a B.json next to it.
        old("assets/build.json", "{\"scenes\": [\"A\"]}");
        // The name of 200 letters makes the scene far larger than the 40 that fullDisk passes to
        // fileSizeLimit, so packing it runs into that limit.
        old("assets/Scenes/A.json",
            "{\"objects\": [{\"name\": \"" + std::string(200, 'a') + "\"}]}");
        return file("assets");
    }
    // Returns the start of a command line, not always a path: the packer is a script and comes
    // with "python3 " before it. A name that is neither the game nor the packer is taken as a
    // program in the build folder.
    static std::string tool(const std::string& name) {
        if (name == "game") return GAME_BINARY;
        if (name == "pack_web_assets")
            return "python3 " + std::string(SOURCE_FOLDER) + "/tools/pack_web_assets.py";
        return std::string(BUILD_FOLDER) + "/" + name;
    }

private:
    // The paths handed out lie under this folder, so the sandbox has to live until the row's
    // checks are done. The test makes a new one for each row, and rows cannot see one another's
    // files.
    TempDir dir_;
};

// One program meeting one edge.
struct Row {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores and
    // must be unique within its table. The same name may stand in several tables, as GameTrace
    // does, because each table is instantiated under its own prefix.
    const char* name;
    // The name that Sandbox::tool turns into a command.
    const char* program;
    // A function rather than a ready string, because the tables are built before any sandbox
    // exists. The files are made when the row's own test runs.
    std::function<std::string(Sandbox&)> prepare;  // makes the places; returns the arguments
    std::string wrap;                              // a file size limit, a timeout
    // Either 0, and then the program must say nothing at all, or 2 for an edge it refuses or a
    // write that fails.
    int status;
    // Parts of the message, looked for one by one and in any order. The sandbox's path differs
    // from run to run, so a row gives the option, the file's name and the reason rather than the
    // whole line.
    std::vector<std::string> says;  // each in standard error (or, for --check, output)
    std::function<void(const Sandbox&, const ProgramRun&)> after;  // what must be left
    // The lines it says when it fails: one message, but where a row says otherwise.
    int lines = 1;
};

// The checks rows share.
std::function<void(const Sandbox&, const ProgramRun&)> whole(const std::string& name,
                                                             const std::string& text = kOld) {
    // Captures copies, since the function is kept in the table and called long after the arguments
    // here are gone.
    return [=](const Sandbox& s, const ProgramRun&) {
        EXPECT_EQ(readFile(s.file(name)), text) << name << " left whole";
        // A write that goes by way of a temporary file has to remove it when it fails; otherwise
        // the old file would be whole but litter would stay beside it.
        EXPECT_FALSE(fs::exists(s.file(name) + ".tmp")) << "no temporary file beside " << name;
    };
}
std::function<void(const Sandbox&, const ProgramRun&)> stillA(const std::string& name,
                                                              mode_t kind) {
    return [=](const Sandbox& s, const ProgramRun&) {
        // A name that starts with a slash, such as /dev/full, is taken as it is; anything else is
        // looked up in the sandbox. The name must not be empty, as its first character is read.
        const std::string path = name.front() == '/' ? name : s.file(name);
        // For a link this asks about the link itself. A program that wrote a new file and renamed
        // it over the path would leave a regular file here, and the check would fail.
        EXPECT_EQ(kindOf(path), kind) << path << " left as it was";
    };
}
// For rows where the status and the message say it all. The test calls the row's check without
// asking whether there is one, and calling an empty std::function throws, so these rows need a
// function that does nothing.
std::function<void(const Sandbox&, const ProgramRun&)> nothing() {
    return [](const Sandbox&, const ProgramRun&) {};
}

// The game's run that wins level 1 and saves its progress into `prefs`.
std::string winLevelOne(const std::string& prefs) {
    // Three keys change with this win: 1Done, 2Unlocked and LastLevelNumber, each set to 1. The
    // rows compare with exactly these. kWinLevelOne brings its own leading space.
    return "--headless" + kWinLevelOne + " --prefs " + prefs + " --report";
}

std::vector<Row> fullDisk() {
    // The limit holds for the size of each file written, not for the space left on a disk. The
    // error is thus EFBIG, "File too large", where a disk that is really full would give "No space
    // left on device".
    const std::string limit = fileSizeLimit(40) + " ";
    return {
        {"GamePreferences",
         "game",
         [](Sandbox& s) { return winLevelOne(s.old("prefs.json", kOldPrefs)); },
         limit,
         2,
         {"cannot save", "File too large", "unsaved keys", "they are lost"},
         [](const Sandbox& s, const ProgramRun& run) {
             // whole returns a function, which is called at once with this row's sandbox and run,
             // so that more checks can follow it.
             whole("prefs.json", kOldPrefs)(s, run);
             // The side file that would keep the unsaved keys meets the same limit, so it must not
             // exist either. That is why the message says the keys are lost, unlike the busy lock
             // below, where they are kept.
             EXPECT_FALSE(fs::exists(s.file("prefs.json.unsaved")));
             // The report is the first line of the output. It is cut at the line's end because the
             // parser refuses text after the value; without a line end, find gives npos and substr
             // takes everything.
             const json report = json::parse(run.out.substr(0, run.out.find('\n')));
             // "Eff" is not among them: the win did not change it, so there is nothing of it to
             // save.
             EXPECT_EQ(report["unsaved"]["prefs"],
                       json({{"1Done", 1}, {"2Unlocked", 1}, {"LastLevelNumber", 1}}))
                 << "the report says which keys are not saved";
         },
         // A line for each store the win changed (the preferences, the plays, the results) at
         // each of its two saves: at the win (kept to try again) and at the close (lost).
         6},
        {"GameTrace",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 60 --trace " + s.old("trace.jsonl");
         },
         limit,
         2,
         {"game: the trace: cannot write", "trace.jsonl", "File too large"},
         whole("trace.jsonl")},
        {"GameScreenshot",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 10 --size 216x384 --at 0.1 --screenshot " +
                    s.old("shot.png");
         },
         limit,
         2,
         {"shot.png", "File too large"},
         whole("shot.png")},
        {"GameRecording",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 60 --record " + s.old("run.json");
         },
         limit,
         2,
         {"game: cannot write", "run.json", "File too large"},
         whole("run.json")},
        {"MakeLevelsScene",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             // Comes after levels(), which has just made a real scene at this path. The other way
             // round the made scene would replace the old text, and the check for a whole file
             // would fail whatever the tool did.
             s.old("out/Level1.json");
             return s.levelFolders();
         },
         limit,
         2,
         {"make_levels: ", "Level1.json", "File too large"},
         whole("out/Level1.json")},
        {"LevelBotPlan",
         "level_bot",
         [](Sandbox& s) {
             s.levels();
             return "--level 1 --write --search-seconds 5 " + s.levelFolders("--scenes");
         },
         limit,
         2,
         {"level_bot: ", "Level1.json", "File too large"},
         [](const Sandbox& s, const ProgramRun& run) {
             // The description is a copy of the fixture, so the fixture's own text is what must
             // still be there after --write failed to put the plan into it.
             whole("in/Level1.json", readFile(std::string(TEST_SCENES) + "/level_bot/Level1.json"))(
                 s, run);
         }},
        {"LevelBotResults",
         "level_bot",
         [](Sandbox& s) {
             s.levels();
             return "--level 1 --search-seconds 5 " + s.levelFolders("--scenes") + " --json " +
                    s.old("results.json");
         },
         limit,
         2,
         {"level_bot: ", "results.json", "File too large"},
         whole("results.json")},
        {"MakeSounds",
         "make_sounds",
         [](Sandbox& s) {
             // The tool takes a folder and chooses the file names itself, so the old text is
             // planted under a name it is known to write, and the message has to give that name.
             s.old("music/Click.wav");
             return s.file("music");
         },
         limit,
         2,
         {"make_sounds: ", "Click.wav", "File too large"},
         whole("music/Click.wav")},
        {"MakeSprites",
         "make_sprites",
         [](Sandbox& s) {
             s.old("sprites/Ball.png");
             return s.file("sprites");
         },
         limit,
         2,
         {"make_sprites: ", "Ball.png", "File too large"},
         whole("sprites/Ball.png")},
        {"WebPacker",
         "pack_web_assets",
         [](Sandbox& s) {
             // Stands for an earlier packing. The packer replaces a whole folder, so a file it
             // does not know shows whether the old folder is still there.
             s.old("staged/marker");
             return s.assets() + " " + s.file("staged");
         },
         limit,
         2,
         {"pack_web_assets: ", "File too large", "is left as it was"},
         [](const Sandbox& s, const ProgramRun& run) {
             whole("staged/marker")(s, run);
             // The packer's temporary place is a folder beside the staged one. The check above
             // looks for staged/marker.tmp and would not notice it.
             EXPECT_FALSE(fs::exists(s.file("staged.tmp")));
         }},
    };
}

// Three devices serve here. /dev/full can be opened but fails each write for lack of space,
// /dev/null swallows what is written, and /dev/zero can be read without end. The rows that read
// /dev/zero run under kNoHang, because a program that did not look at the file's kind first would
// read on and on.
std::vector<Row> devices() {
    return {
        {"GamePreferences",
         "game",
         [](Sandbox&) { return winLevelOne("/dev/full"); },
         "",
         2,
         {"--prefs: '/dev/full' is a device, not a regular file"},
         stillA("/dev/full", S_IFCHR)},
        {"GameTrace",
         "game",
         [](Sandbox&) { return std::string("--headless --level 1 --frames 2 --trace /dev/full"); },
         "",
         2,
         {"--trace: '/dev/full' is a device"},
         stillA("/dev/full", S_IFCHR)},
        {"GameRecording",
         "game",
         [](Sandbox&) { return std::string("--headless --level 1 --frames 2 --record /dev/full"); },
         "",
         2,
         {"--record: '/dev/full' is a device"},
         stillA("/dev/full", S_IFCHR)},
        {"GameTraceToAFullOutput",
         "game",
         [](Sandbox&) {
             // The redirection is done by the shell, so the game sees just its standard output and
             // has no path to refuse. The error shows when it writes, which is why the message is
             // "cannot write" and not "is a device".
             return std::string("--headless --level 1 --frames 30 --trace - > /dev/full");
         },
         "",
         2,
         {"game: the trace: cannot write the trace to standard output"},
         nothing()},
        {"GameReportToAFullOutput",
         "game",
         [](Sandbox&) {
             // A report this short may sit in a buffer until the stream is flushed, so the failure
             // can show later than the write itself. The status must be 2 all the same.
             return std::string("--headless --level 1 --frames 3 --report > /dev/full");
         },
         "",
         2,
         {"game: cannot write the report to standard output"},
         nothing()},
        {"GameScreenshot",
         "game",
         [](Sandbox& s) {
             // A path that is a link to a device must be refused like the device itself. For files
             // to be written the message then says "leads to a device"; for files to be read, as
             // with zero.json below, it says "is a device".
             return "--headless --level 1 --frames 2 --at 0 --screenshot " +
                    s.link("shot.png", "/dev/null");
         },
         "",
         2,
         {"--screenshot: ", "shot.png' leads to a device"},
         stillA("shot.png", S_IFLNK)},
        {"GameSceneFile",
         "game",
         [](Sandbox& s) {
             return "--headless --frames 2 --scene-file " + s.link("zero.json", "/dev/zero");
         },
         kNoHang,
         2,
         {"--scene-file: ", "zero.json' is a device, not a regular file"},
         nothing()},
        {"GameCheck",
         "game",
         [](Sandbox& s) { return "--check " + s.link("zero.json", "/dev/zero"); },
         kNoHang,
         2,
         {"broken", "zero.json: is a device, not a regular file"},
         nothing(),
         2},  // its report: the broken file, and the count
        {"MakeLevelsScene",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             fs::remove(s.file("out/Level1.json"));
             s.link("out/Level1.json", "/dev/null");
             return s.levelFolders();
         },
         "",
         2,
         {"make_levels: ", "Level1.json' leads to a device"},
         stillA("out/Level1.json", S_IFLNK)},
        {"MakeLevelsDescription",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             // Level1.json stays an ordinary description, so the message has to name the one that
             // is not.
             fs::remove(s.file("in/Level2.json"));
             s.link("in/Level2.json", "/dev/zero");
             return s.levelFolders();
         },
         kNoHang,
         2,
         {"make_levels: ", "Level2.json", "is a device, not a regular file"},
         nothing()},
        {"LevelBotResults",
         "level_bot",
         [](Sandbox&) { return std::string("--level 1 --json /dev/full"); },
         "",
         2,
         {"level_bot: --json: '/dev/full' is a device"},
         stillA("/dev/full", S_IFCHR)},
        {"MakeSounds",
         "make_sounds",
         [](Sandbox& s) {
             s.link("music/Click.wav", "/dev/null");
             return s.file("music");
         },
         "",
         2,
         {"make_sounds: ", "Click.wav' leads to a device"},
         stillA("music/Click.wav", S_IFLNK)},
        {"MakeSprites",
         "make_sprites",
         [](Sandbox& s) {
             s.link("sprites/Ball.png", "/dev/null");
             return s.file("sprites");
         },
         "",
         2,
         {"make_sprites: ", "Ball.png' leads to a device"},
         stillA("sprites/Ball.png", S_IFLNK)},
        {"WebPackerAsset",
         "pack_web_assets",
         [](Sandbox& s) {
             const std::string assets = s.assets();
             // B is not in the build list, yet the packer is expected to refuse it by name, so a
             // bad file in the folder counts even when no listed scene needs it.
             s.link("assets/Scenes/B.json", "/dev/zero");
             return assets + " " + s.file("staged");
         },
         kNoHang,
         2,
         {"pack_web_assets: ", "B.json' is a device"},
         nothing()},
    };
}

// Opening a FIFO for reading or for writing normally blocks until someone opens the other end, and
// here nobody does. A program has to look at the file's kind before it opens it, and every row
// runs under kNoHang so that a wait ends as status 124.
std::vector<Row> fifos() {
    return {
        {"GamePreferences",
         "game",
         [](Sandbox& s) { return winLevelOne(s.fifo("prefs.json")); },
         kNoHang,
         2,
         {"--prefs: ", "is a FIFO (a named pipe), not a regular file"},
         stillA("prefs.json", S_IFIFO)},
        {"GameTrace",
         "game",
         [](Sandbox& s) { return "--headless --level 1 --frames 2 --trace " + s.fifo("t.jsonl"); },
         kNoHang,
         2,
         {"--trace: ", "is a FIFO"},
         stillA("t.jsonl", S_IFIFO)},
        {"GameScreenshot",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 2 --at 0 --screenshot " + s.fifo("shot.png");
         },
         kNoHang,
         2,
         {"--screenshot: ", "is a FIFO"},
         stillA("shot.png", S_IFIFO)},
        {"GameSceneFile",
         "game",
         [](Sandbox& s) { return "--headless --frames 2 --scene-file " + s.fifo("scene.json"); },
         kNoHang,
         2,
         {"--scene-file: ", "is a FIFO"},
         stillA("scene.json", S_IFIFO)},
        {"GameCheck",
         "game",
         [](Sandbox& s) { return "--check " + s.fifo("scene.json"); },
         kNoHang,
         2,
         {"broken", "scene.json: is a FIFO"},
         stillA("scene.json", S_IFIFO),
         2},  // its report: the broken file, and the count
        {"MakeLevelsScene",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             fs::remove(s.file("out/Level1.json"));
             s.fifo("out/Level1.json");
             return s.levelFolders();
         },
         kNoHang,
         2,
         {"make_levels: ", "Level1.json", "FIFO"},
         stillA("out/Level1.json", S_IFIFO)},
        {"MakeLevelsDescription",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             fs::remove(s.file("in/Level2.json"));
             s.fifo("in/Level2.json");
             return s.levelFolders();
         },
         kNoHang,
         2,
         {"make_levels: ", "Level2.json", "is a FIFO"},
         stillA("in/Level2.json", S_IFIFO)},
        {"LevelBotResults",
         "level_bot",
         [](Sandbox& s) { return "--level 1 --json " + s.fifo("results.json"); },
         kNoHang,
         2,
         {"level_bot: --json: ", "is a FIFO"},
         stillA("results.json", S_IFIFO)},
        {"MakeSounds",
         "make_sounds",
         [](Sandbox& s) {
             s.fifo("music/Click.wav");
             return s.file("music");
         },
         kNoHang,
         2,
         {"make_sounds: ", "Click.wav' is a FIFO"},
         stillA("music/Click.wav", S_IFIFO)},
        {"MakeSprites",
         "make_sprites",
         [](Sandbox& s) {
             s.fifo("sprites/Ball.png");
             return s.file("sprites");
         },
         kNoHang,
         2,
         {"make_sprites: ", "Ball.png' is a FIFO"},
         stillA("sprites/Ball.png", S_IFIFO)},
        {"WebPackerAsset",
         "pack_web_assets",
         [](Sandbox& s) {
             const std::string assets = s.assets();
             s.fifo("assets/Scenes/B.json");
             return assets + " " + s.file("staged");
         },
         kNoHang,
         2,
         {"pack_web_assets: ", "B.json' is a FIFO"},
         nothing()},
    };
}

// The one table whose rows must succeed: status 0 and not a word on standard error. What is
// checked is that the output went into the file the link leads to, and that the link is still a
// link and was not replaced by a new file.
std::vector<Row> symlinks() {
    return {
        {"GamePreferences",
         "game",
         [](Sandbox& s) {
             s.old("real/prefs.json", kOldPrefs);
             return winLevelOne(s.link("prefs.json", s.file("real/prefs.json")));
         },
         "",
         0,
         {},
         [](const Sandbox& s, const ProgramRun&) {
             EXPECT_EQ(kindOf(s.file("prefs.json")), S_IFLNK);
             // "Eff" comes from the old file behind the link, so finding it here shows that the
             // game read through the link as well as wrote through it.
             const json saved = json::parse(readFile(s.file("real/prefs.json")));
             EXPECT_EQ(saved,
                       json({{"1Done", 1}, {"2Unlocked", 1}, {"Eff", 0}, {"LastLevelNumber", 1}}))
                 << "written through to the link's file";
         }},
        {"GameTrace",
         "game",
         [](Sandbox& s) {
             // The link made below holds the relative target real/trace.jsonl, which counts from
             // the link's folder. A program that resolved it from its working directory would not
             // find this file.
             s.old("real/trace.jsonl");
             return "--headless --level 1 --frames 2 --trace " +
                    s.link("trace.jsonl", "real/trace.jsonl");
         },
         "",
         0,
         {},
         [](const Sandbox& s, const ProgramRun&) {
             EXPECT_EQ(kindOf(s.file("trace.jsonl")), S_IFLNK);
             EXPECT_NE(readFile(s.file("real/trace.jsonl")).find("\"event\":\"scene\""),
                       std::string::npos);
         }},
        {"MakeLevelsScene",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             s.old("real/Level1.json");
             // The scene that levels() made is set aside as the one to compare with, and the
             // link's target holds the old text. The two are equal at the end only if the tool
             // wrote the scene through the link. The folder "real" exists already, made by the
             // line above; a rename would not create it.
             fs::rename(s.file("out/Level1.json"), s.file("real/Level1.json.made"));
             s.link("out/Level1.json", s.file("real/Level1.json"));
             return s.levelFolders();
         },
         "",
         0,
         {},
         [](const Sandbox& s, const ProgramRun&) {
             EXPECT_EQ(kindOf(s.file("out/Level1.json")), S_IFLNK);
             EXPECT_EQ(readFile(s.file("real/Level1.json")),
                       readFile(s.file("real/Level1.json.made")));
         }},
        {"LevelBotPlan",
         "level_bot",
         [](Sandbox& s) {
             s.levels();
             fs::create_directories(s.file("real"));
             fs::rename(s.file("in/Level1.json"), s.file("real/Level1.json"));
             // Relative, and counted from "in", where the link stands.
             s.link("in/Level1.json", "../real/Level1.json");
             return "--level 1 --write --search-seconds 5 " + s.levelFolders("--scenes");
         },
         "",
         0,
         {},
         [](const Sandbox& s, const ProgramRun&) {
             EXPECT_EQ(kindOf(s.file("in/Level1.json")), S_IFLNK);
             EXPECT_TRUE(json::parse(readFile(s.file("real/Level1.json"))).contains("plan"));
         }},
        {"MakeSounds",
         "make_sounds",
         [](Sandbox& s) {
             s.old("real/Click.wav");
             s.link("music/Click.wav", s.file("real/Click.wav"));
             return s.file("music");
         },
         "",
         0,
         {},
         [](const Sandbox& s, const ProgramRun&) {
             EXPECT_EQ(kindOf(s.file("music/Click.wav")), S_IFLNK);
             // A WAV file begins with the four letters RIFF, while the old text begins with "the
             // ", so four bytes are enough to tell that the sound was written.
             EXPECT_EQ(readFile(s.file("real/Click.wav")).substr(0, 4), "RIFF");
         }},
    };
}

std::vector<Row> loops() {
    // The wording for paths given to an option or written by a tool. The row for --check expects
    // the system's own text for the same error, and the rows that hand over a looped folder look
    // for no more than the folder's name.
    const std::string says = "is a loop of symbolic links";
    // Both ends of a loop are links, and the first must still be one afterwards: a program that
    // broke the loop by putting a file there would fail.
    auto aLoop = [](const std::string& name) { return stillA(name, S_IFLNK); };
    return {
        {"GamePreferences",
         "game",
         [](Sandbox& s) { return winLevelOne(s.loop("prefs.json")); },
         "",
         2,
         {"--prefs: ", says},
         aLoop("prefs.json")},
        {"GameTrace",
         "game",
         [](Sandbox& s) { return "--headless --level 1 --frames 2 --trace " + s.loop("t.jsonl"); },
         "",
         2,
         {"--trace: ", says},
         aLoop("t.jsonl")},
        {"GameScreenshot",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 2 --at 0 --screenshot " + s.loop("shot.png");
         },
         "",
         2,
         {"--screenshot: ", says},
         aLoop("shot.png")},
        {"GameSceneFile",
         "game",
         [](Sandbox& s) { return "--headless --frames 2 --scene-file " + s.loop("scene.json"); },
         "",
         2,
         {"--scene-file: ", says},
         aLoop("scene.json")},
        {"GameCheck",
         "game",
         [](Sandbox& s) { return "--check " + s.loop("scene.json"); },
         "",
         2,
         {"--check: ", "Too many levels of symbolic links"},
         aLoop("scene.json")},
        {"MakeLevelsScene",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             fs::remove(s.file("out/Level1.json"));
             s.loop("out/Level1.json");
             return s.levelFolders();
         },
         "",
         2,
         {"make_levels: ", "Level1.json", says},
         aLoop("out/Level1.json")},
        {"MakeLevelsDescriptions",
         "make_levels",
         [](Sandbox& s) { return s.levelFolders("--out", s.loop("in")); },
         "",
         2,
         {"make_levels: ", "in"},
         aLoop("in")},
        {"LevelBotResults",
         "level_bot",
         [](Sandbox& s) { return "--level 1 --json " + s.loop("results.json"); },
         "",
         2,
         {"level_bot: --json: ", says},
         aLoop("results.json")},
        {"MakeSounds",
         "make_sounds",
         [](Sandbox& s) {
             s.loop("music/Click.wav");
             return s.file("music");
         },
         "",
         2,
         {"make_sounds: ", "Click.wav", says},
         aLoop("music/Click.wav")},
        {"MakeSprites",
         "make_sprites",
         [](Sandbox& s) {
             s.loop("sprites/Ball.png");
             return s.file("sprites");
         },
         "",
         2,
         {"make_sprites: ", "Ball.png", says},
         aLoop("sprites/Ball.png")},
        {"WebPacker",
         "pack_web_assets",
         [](Sandbox& s) { return s.assets() + " " + s.loop("staged"); },
         "",
         2,
         {"pack_web_assets: ", "staged"},
         aLoop("staged")},
    };
}

std::vector<Row> longNames() {
    // Said of a path that is checked before it is used. Where a folder is to be made or searched,
    // the rows expect the system's "File name too long" instead. No row has anything to check
    // afterwards, since no file can stand at such a path.
    const std::string says = "has a name too long for the file system";
    return {
        {"GamePreferences",
         "game",
         [](Sandbox& s) { return winLevelOne(s.tooLong("prefs.json")); },
         "",
         2,
         {"--prefs: ", says},
         nothing()},
        {"GameTrace",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 2 --trace " + s.tooLong("t.jsonl");
         },
         "",
         2,
         {"--trace: ", says},
         nothing()},
        {"GameScreenshot",
         "game",
         [](Sandbox& s) {
             return "--headless --level 1 --frames 2 --at 0 --screenshot " + s.tooLong("s.png");
         },
         "",
         2,
         {"--screenshot: ", says},
         nothing()},
        {"GameSceneFile",
         "game",
         [](Sandbox& s) { return "--headless --frames 2 --scene-file " + s.tooLong("a.json"); },
         "",
         2,
         {"--scene-file: ", says},
         nothing()},
        {"GameCheck",
         "game",
         [](Sandbox& s) { return "--check " + s.tooLong("a.json"); },
         "",
         2,
         {"--check: ", "File name too long"},
         nothing()},
        {"MakeLevels",
         "make_levels",
         [](Sandbox& s) {
             s.levels();
             // The descriptions are good and in their usual place, hence the {}, so the output
             // folder is the one thing that can fail.
             return s.levelFolders("--out", {}, s.tooLong("Scenes"));
         },
         "",
         2,
         {"make_levels: ", "File name too long"},
         nothing()},
        {"LevelBotResults",
         "level_bot",
         [](Sandbox& s) { return "--level 1 --json " + s.tooLong("r.json"); },
         "",
         2,
         {"level_bot: --json: ", says},
         nothing()},
        {"MakeSounds",
         "make_sounds",
         [](Sandbox& s) { return s.tooLong("music"); },
         "",
         2,
         {"make_sounds: ", "File name too long"},
         nothing()},
        {"MakeSprites",
         "make_sprites",
         [](Sandbox& s) { return s.tooLong("sprites"); },
         "",
         2,
         {"make_sprites: ", "File name too long"},
         nothing()},
        {"WebPacker",
         "pack_web_assets",
         [](Sandbox& s) { return s.assets() + " " + s.tooLong("staged"); },
         "",
         2,
         {"pack_web_assets: ", "File name too long"},
         nothing()},
    };
}

class FileEdges : public testing::TestWithParam<Row> {};

// googletest finds this by argument lookup, so it has to be in the same namespace as Row. Without
// it a failing row would be printed as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.program << " " << row.name;
}

}  // namespace

// Prepares the places, runs the real program once, then checks status, message, number of lines
// and what is left on disk. A hang or a signal ends the test at once, since nothing else would
// mean much; the other checks are EXPECTs, so one failing row shows all that is wrong with it.
TEST_P(FileEdges, OneMessageTheStatusAndTheOldFileWhole) {
    const Row& row = GetParam();
    Sandbox sandbox;
    const std::string args = row.prepare(sandbox);
    // Without this the program would run on half-made folders when levels() failed, and its
    // complaints would hide the real cause.
    if (HasFatalFailure()) return;
    const ProgramRun run = runProgram(Sandbox::tool(row.program), args, row.wrap);
    // 124 is what the timeout command returns when the time is up. If the program ignores the
    // first signal, -k kills it 5 seconds later and the status is 137, which the next line
    // catches.
    ASSERT_NE(run.status, 124) << "hung";
    // Shells and timeout report an end by a signal as 128 plus its number, for instance 139 for a
    // segmentation fault.
    ASSERT_LT(run.status, 128) << "ended by a signal: " << run.errors;
    EXPECT_EQ(run.status, row.status) << run.errors;
    // --check lists what it found broken on its output; everything else says it on its errors.
    const std::string said = row.program == std::string("game") && args.rfind("--check", 0) == 0
                                 ? run.out + run.errors
                                 : run.errors;
    for (const std::string& part : row.says)
        EXPECT_NE(said.find(part), std::string::npos) << "'" << part << "' missing from: " << said;
    // The count is exact, so a second message fails the row as surely as a missing one. A row that
    // succeeds must be silent whatever its lines field holds. For --check both streams are counted
    // together: the broken file and the count make 2.
    EXPECT_EQ(lineCount(said), row.status == 0 ? 0 : row.lines) << said;
    row.after(sandbox, run);
}

// Shared by all six tables. The prefix, the test and this name together make the full name, such
// as Fifo/FileEdges.OneMessageTheStatusAndTheOldFileWhole/GameTrace, by which a single row can be
// run.
auto rowName = [](const testing::TestParamInfo<Row>& param) {
    return std::string(param.param.name);
};
INSTANTIATE_TEST_SUITE_P(FullDisk, FileEdges, testing::ValuesIn(fullDisk()), rowName);
INSTANTIATE_TEST_SUITE_P(Device, FileEdges, testing::ValuesIn(devices()), rowName);
INSTANTIATE_TEST_SUITE_P(Fifo, FileEdges, testing::ValuesIn(fifos()), rowName);
INSTANTIATE_TEST_SUITE_P(Symlink, FileEdges, testing::ValuesIn(symlinks()), rowName);
INSTANTIATE_TEST_SUITE_P(Loop, FileEdges, testing::ValuesIn(loops()), rowName);
INSTANTIATE_TEST_SUITE_P(LongName, FileEdges, testing::ValuesIn(longNames()), rowName);

// --- a lock another instance holds ---------------------------------------------------------------

namespace {

struct BusyRow {
    const char* name;
    bool window;
    // 0 is no delay but a mark: the test then sets no timer, and the lock is let go after the game
    // has ended.
    double heldFor;  // seconds from the start; 0: through the whole run
    int status;
};

class BusyLock : public testing::TestWithParam<BusyRow> {};

void PrintTo(const BusyRow& row, std::ostream* out) {
    *out << row.name;
}

}  // namespace

// The lock is held before the game starts. If it comes free in time the closing save must succeed
// as if nothing had been in the way. If not, the test follows the keys further: into the report
// and the side files, and then through a second start that has to bring them back.
TEST_P(BusyLock, TheClosingSaveWaitsThenKeepsTheKeysAndSaysSo) {
    const BusyRow& row = GetParam();
    Sandbox s;
    // In a folder of its own, because the lock belongs to the folder. The trace goes beside that
    // folder, where the lock has no part in it.
    const std::string prefs = s.old("prefs/prefs.json", kOldPrefs);
    const std::string trace = s.file("trace.jsonl");
    HeldLock other(s.file("prefs"));
    if (row.heldFor > 0) other.releaseAfter(row.heldFor);
    const std::string args = (row.window ? std::string() : std::string("--headless")) +
                             kWinLevelOne + " --prefs " + prefs + " --report --trace " + trace;
    const ProgramRun run =
        runGame(args, kNoHang + (row.window ? " " + windowEnv() : std::string()));
    // Has to come before the second start at the end of the test, which needs the lock to save
    // what it merged.
    other.release();
    ASSERT_LT(run.status, 128) << run.errors;
    EXPECT_EQ(run.status, row.status) << run.errors;
    const json report = json::parse(run.out.substr(0, run.out.find('\n')));
    // What the win changed, without "Eff". The report and the side file must hold these three
    // keys, while the preference file holds all four once they are merged.
    const json won = {{"1Done", 1}, {"2Unlocked", 1}, {"LastLevelNumber", 1}};
    if (row.status == 0) {
        EXPECT_FALSE(report.contains("unsaved")) << report;
        EXPECT_EQ(json::parse(readFile(prefs)),
                  json({{"1Done", 1}, {"2Unlocked", 1}, {"Eff", 0}, {"LastLevelNumber", 1}}));
        // Freed in time, so there is nothing unsaved to follow and the rest does not apply.
        return;
    }
    // Not saved: said on standard error (a line for each of the stores the win changed: the
    // preferences, the results, the best plays) and on screen (traced), named in the report,
    // kept in the side files, and every file left whole.
    EXPECT_EQ(lineCount(run.errors), 3) << run.errors;
    for (const char* part : {"prefs: cannot save", "another instance of the game holds",
                             "3 unsaved keys", "prefs.json.unsaved", "go into it at the next start",
                             "results: cannot save", "plays: cannot save"})
        EXPECT_NE(run.errors.find(part), std::string::npos) << part << " in " << run.errors;
    EXPECT_EQ(report["unsaved"]["prefs"], won);
    EXPECT_TRUE(report["unsaved"].contains("results")) << report["unsaved"];
    EXPECT_EQ(readFile(prefs), kOldPrefs);
    EXPECT_FALSE(fs::exists(s.file("prefs/results.json"))) << "never written over";
    // The side file holds just the changed keys, under "changed". A merge can thus leave alone
    // whatever else the preference file has come to hold in the meantime.
    EXPECT_EQ(json::parse(readFile(prefs + ".unsaved"))["changed"], won);
    EXPECT_NE(readFile(trace).find("\"event\":\"error\",\"message\":\"prefs: cannot save"),
              std::string::npos)
        << "the player is told";
    // The next start merges them in and saves them.
    const ProgramRun next = runGame("--headless --level 1 --frames 3 --prefs " + prefs);
    // This run has no taps and lasts 3 frames, so it cannot win the level itself. The keys found
    // below can have come from nowhere but the side files.
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_NE(next.errors.find("merging 3 keys"), std::string::npos) << next.errors;
    EXPECT_EQ(json::parse(readFile(prefs)),
              json({{"1Done", 1}, {"2Unlocked", 1}, {"Eff", 0}, {"LastLevelNumber", 1}}));
    // One win, though the save was tried more than once in the first run: the merge must not count
    // it twice.
    EXPECT_EQ(json::parse(readFile(s.file("prefs/results.json")))["1"]["wins"], 1);
    // Once merged, the side files have to go, or they would be there to merge again at a later
    // start.
    for (const char* store : {"prefs", "results", "plays"})
        EXPECT_FALSE(fs::exists(s.file("prefs/" + std::string(store) + ".json.unsaved"))) << store;
}

// 2.5 seconds are to fall within the time the closing save waits; the two rows with 0 outlast it.
// The windowed row expects the same as the headless one, so the way the game is shown makes no
// difference to what is kept.
INSTANTIATE_TEST_SUITE_P(
    Prefs, BusyLock,
    testing::Values(BusyRow{"HeadlessFreedWithinTheClosingWait", false, 2.5, 0},
                    BusyRow{"HeadlessHeldThroughTheClosingWait", false, 0, 2},
                    BusyRow{"WindowHeldThroughTheClosingWait", true, 0, 2}),
    [](const testing::TestParamInfo<BusyRow>& param) { return std::string(param.param.name); });

// --- saved values at the ends of their range -----------------------------------------------------

TEST(SavedValues, AtTheEndsOfTheirRangeAreReadIntoItAndEveryScenePlaysOn) {
    // The values are the two ends of a signed 32-bit number. For LastLevelNumber the label shows
    // which end of the range the value was moved to: the lowest is read as 0 and gives "0/130",
    // the highest as 130 and gives "130/130".
    const struct {
        const char* name;
        std::string saved;  // the preference file
        std::string scene;
        std::string shows;  // in the trace
    } cases[] = {
        {"LastLevelLowest", "{\"LastLevelNumber\": -2147483648}", "--scene LevelSelect",
         "\"value\":\"0/130\""},
        {"LastLevelHighest", "{\"LastLevelNumber\": 2147483647}", "--scene LevelSelect",
         "\"value\":\"130/130\""},
        {"UnlockedAtBothEnds", "{\"1Unlocked\": -2147483648, \"2Unlocked\": 2147483647}",
         "--scene LevelSelect", "\"value\":\"0/130\""},
        {"DoneAtBothEnds", "{\"1Done\": 2147483647, \"2Done\": -2147483648}", "--scene LevelSelect",
         "\"value\":\"0/130\""},
        // The switch reads 0 (on) or 1 (off); any other value left both its icons up.
        {"SoundSwitchLowest", "{\"Eff\": -2147483648}", "--scene AnaSayfa",
         "\"event\":\"hide\",\"object\":\"SoundOff\""},
        {"SoundSwitchHighest", "{\"Eff\": 2147483647}", "--scene AnaSayfa",
         "\"event\":\"hide\",\"object\":\"SoundOn\""},
        // The intro plays while music reads 0; any other value left it silent but never stopped.
        {"MusicLowest", "{\"Music\": -2147483648}", "--level 1", "\"clip\":\"Music/giris\""},
        {"MusicHighest", "{\"Music\": 2147483647}", "--level 1",
         "\"event\":\"stop\",\"player\":\"music\""},
    };
    for (const auto& c : cases) {
        // New for each case, so nothing saved by one run is read by the next.
        TempDir dir;
        const std::string prefs = dir.write("prefs.json", c.saved);
        const ProgramRun run = runGame("--headless " + c.scene + " --frames 30 --trace - --prefs " +
                                       prefs + " --report");
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.errors;
        // One line for the whole file: the cases with two keys out of range expect one line as
        // well.
        EXPECT_EQ(lineCount(run.errors), 1) << c.name << ": " << run.errors;
        EXPECT_NE(run.errors.find("outside"), std::string::npos) << c.name << ": " << run.errors;
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << c.name;
        // The trace and the report share the output, and the report is its last line. The output
        // ends in a line end, so the search starts one character before it and finds the one that
        // closes the line before the report. The parser skips that leading line end.
        const json report = json::parse(run.out.substr(run.out.rfind('\n', run.out.size() - 2)));
        // 130 is the largest value any of these keys may have, and switches are well below it.
        // Reading as long long keeps abs defined for -2147483648, whose positive counterpart does
        // not fit in 32 bits.
        for (const auto& [key, value] : report["prefs"].items())
            EXPECT_LE(std::abs(value.get<long long>()), 130) << c.name << " " << key;
    }
}

// --- files beyond their size ---------------------------------------------------------------------

TEST(FileSizes, AFileBeyondWhatItsKindMayHoldIsRefusedNamingTheLimit) {
    Sandbox s;
    // Nine megabytes of blanks around an empty scene: valid JSON, but no file of the game's.
    const std::string big = "{\"objects\": []}" + std::string(9 * 1024 * 1024, ' ');
    // The file holds 15 bytes of JSON and 9 x 1024 x 1024 blanks, 9437199 bytes in all. Counted in
    // units of 1024 x 1024 that is the 9.0 MB the message must give.
    const std::string scene = s.old("big.json", big);
    const ProgramRun game = runGame("--headless --frames 2 --scene-file " + scene);
    EXPECT_EQ(game.status, 2) << game.errors;
    EXPECT_NE(game.errors.find("big.json: cannot open the scene file: it holds 9.0 MB, more than "
                               "the 8 MB a scene file may hold"),
              std::string::npos)
        << game.errors;
    s.old("in/Level1.json", big);
    // The palette is put beside the description so that its absence cannot be what the tool
    // complains about. The folder exists by now, made along with Level1.json; copy_file would not
    // make it.
    fs::copy_file(fs::path(TEST_SCENES) / "level_bot" / "palette.json", s.file("in/palette.json"));
    const ProgramRun levels = runProgram(Sandbox::tool("make_levels"), s.levelFolders());
    EXPECT_EQ(levels.status, 2) << levels.errors;
    // The limit is the same 8 MB, but the message has to say whose limit it is: a level tool's
    // file here, a scene file above.
    EXPECT_NE(
        levels.errors.find("Level1.json: cannot open the file: it holds 9.0 MB, more than the "
                           "8 MB a level tool's file may hold"),
        std::string::npos)
        << levels.errors;
}
