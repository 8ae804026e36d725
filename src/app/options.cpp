// Parsing and checking the command line.
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "daily/daily_scene.h"
#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"
#include "engine/render/surface.h"
#include "level_tool/calendar.h"

namespace {

// A day of the calendar written YYYY-MM-DD, as its day number.
std::optional<long> parseDay(const std::string& text) {
    // Null both for malformed text and for a date the calendar refuses; parseOptions and
    // readReplay turn that into their own messages.
    const std::optional<levels::Date> date = levels::parseDate(text);
    if (!date) return std::nullopt;
    return levels::dayNumber(*date);
}

// Writes `w` and `h` only on success, so a refused size leaves the caller's defaults as they were.
bool parseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch leftovers: "1080x1920" fills three fields and
    // passes, "1080x1920px" fills four and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X'))
        return false;
    // The same bounds are spelled out in the --size message of parseOptions, so the two change
    // together.
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

// A number that fills the whole text (no blanks, no inf or nan).
bool parseNumber(const std::string& text, double& out) {
    // std::stod skips leading blanks by itself, so they have to be refused before it runs.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        // `used` is the count of characters read: "1.5s" gives 3 of 4 and fails. `out` has been
        // written by then, so callers must not use it after a false return.
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        // std::stod throws on text with no number in it and on one too large for a double, such as
        // 1e999.
        return false;
    }
}

// A whole number that fills the whole text.
bool parseWhole(const std::string& text, long& out) {
    // Nine digits at most keep the value under 2147483647, so std::stol can't overflow even where
    // long has 32 bits. Allowing digits alone also refuses a sign.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stol(text);
    return true;
}

// Shared by --tap, --press and --at, so the three accept the same range of seconds.
bool parseTapTime(const std::string& text, double& out) {
    return parseNumber(text, out) && out >= 0 && out <= 1e6;
}

// Both ends count: 0 is the left or top edge of the screen, 1 the right or bottom one.
bool parseFraction(const std::string& text, double& out) {
    return parseNumber(text, out) && out >= 0 && out <= 1;
}

// T or T@X,Y
bool parseTap(const std::string& text, eng::ScriptedTap& out) {
    const auto at = text.find('@');
    // With no '@', `at` is npos and substr takes the whole text as the time.
    if (!parseTapTime(text.substr(0, at), out.time)) return false;
    // A time alone leaves x and y at the defaults of ScriptedTap.
    if (at == std::string::npos) return true;
    const std::string point = text.substr(at + 1);
    const auto comma = point.find(',');
    return comma != std::string::npos && parseFraction(point.substr(0, comma), out.x) &&
           parseFraction(point.substr(comma + 1), out.y);
}

// A file name ending in .png (in any case) that a write may replace (a regular file or nothing
// yet, in a folder that exists).
std::string screenshotPathProblem(const std::string& path) {
    // A path shorter than four characters gets an empty ending, which keeps substr in range and
    // fails the test below.
    std::string ending = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char can hold for non-ASCII bytes.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The size test refuses a bare ".png". It measures the file name alone, so "shots/.png" is
    // refused too.
    if (ending != ".png" || std::filesystem::path(path).filename().string().size() <= 4)
        return "expected a file name ending in .png, got '" + path + "'";
    return eng::writeTargetProblem(path);
}

// Why a screen of `w` by `h` pixels is too big to draw a screenshot of, or empty.
std::string screenshotSizeProblem(int w, int h) {
    const long long pixels = static_cast<long long>(w) * h;
    if (pixels <= eng::kMostScreenshotPixels) return {};
    // The 4096x4096 at the end is fixed text, while the pixel count comes from the constant; a
    // change of kMostScreenshotPixels has to change both.
    return "a screenshot of " + std::to_string(w) + "x" + std::to_string(h) + " would take about " +
           eng::byteSize(static_cast<unsigned long long>(pixels) * eng::kScreenshotBytesPerPixel) +
           " to draw; a screenshot may have at most " + std::to_string(eng::kMostScreenshotPixels) +
           " pixels (4096x4096)";
}

// T@OBJECT
bool parsePress(const std::string& text, eng::ScriptedTap& out) {
    // The first '@' splits the text, so an object name may itself hold an '@', but it may not be
    // empty.
    const auto at = text.find('@');
    if (at == std::string::npos || at + 1 == text.size()) return false;
    out.object = text.substr(at + 1);
    return parseTapTime(text.substr(0, at), out.time);
}

}  // namespace

// Declares the options, lets CLI11 parse them, then checks the values and fills `out`. Returns 0
// to go on, -1 when help or the version was printed (main turns that into exit status 0) and 2 for
// a usage error. After a nonzero return `out` may be partly filled and must not be run.
int parseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Ring Breaker: tap to fire, crush the valid balls, shoot out through the gap."};
    app.set_version_flag("--version", "Ring Breaker 1.0");
    // CLI11 writes into these by reference, so they must outlive app.parse. They hold raw text;
    // the range checks and their messages come after the parse.
    std::string level, size, seconds, frames, dt, seed;
    std::vector<std::string> taps, presses;
    auto* levelOpt =
        app.add_option("--level", level, "Open level N directly (1 to 130)")->type_name("N");
    auto* sceneOpt = app.add_option("--scene", out.scene, "Open the build-list scene of this name");
    auto* fileOpt = app.add_option("--scene-file", out.sceneFile,
                                   "Open a scene file that is not in the build list");
    std::string daily, today;
    auto* dailyOpt = app.add_option("--daily", daily, "Open the daily level of this date")
                         ->type_name("YYYY-MM-DD");
    // CLI11 makes an exclusion count in both directions, so each pair is listed once.
    levelOpt->excludes(sceneOpt)->excludes(fileOpt)->excludes(dailyOpt);
    sceneOpt->excludes(fileOpt)->excludes(dailyOpt);
    fileOpt->excludes(dailyOpt);
    auto* todayOpt =
        app.add_option("--today", today, "The device's date for this run (default: its clock)")
            ->type_name("YYYY-MM-DD");
    app.add_option("--assets", out.assetFolders,
                   "One more asset folder, searched before the game's own")
        ->check(CLI::ExistingDirectory);
    app.add_flag("--headless", out.headless,
                 "No window and no audio device; a fixed time step per frame");
    auto* secondsOpt =
        app.add_option("--seconds", seconds, "Run this many seconds of real time, then stop");
    auto* framesOpt = app.add_option("--frames", frames, "Run this many frames, then stop");
    secondsOpt->excludes(framesOpt);
    auto* dtOpt =
        app.add_option("--dt", dt, "Real time of one headless frame in seconds (default 1/60)")
            ->type_name("SECONDS");
    app.add_option("--size", size,
                   "The screen in pixels, WxH: headless, the frame drawn (default 1080x1920); "
                   "in a window, the window's size (default 9:16 at 90 % of the desktop's "
                   "height)")
        ->type_name("WxH");
    app.add_option("--lang", out.lang, "The device's language for this run (en, tr, ...)");
    app.add_option("--prefs", out.prefsPath, "The preference file to use");
    auto* seedOpt = app.add_option("--seed", seed, "Seed of the random generator")->type_name("N");
    // Without allow_extra_args(false) an option bound to a vector would go on taking the arguments
    // after its value; this way each --tap takes one.
    app.add_option("--tap", taps,
                   "At real time T seconds a pointer goes down and up at X,Y (0 to 1 of the screen "
                   "from the top left; the centre when left out); repeatable")
        ->type_name("T[@X,Y]")
        ->allow_extra_args(false);
    app.add_option("--press", presses,
                   "At real time T seconds a pointer goes down and up on the centre of the "
                   "interface object OBJECT; repeatable")
        ->type_name("T@OBJECT")
        ->allow_extra_args(false);
    app.add_option("--trace", out.tracePath,
                   "Write the event trace to a file, or - for standard output");
    app.add_flag("--report", out.report, "Print a JSON report of the state at the end");
    std::string at;
    auto* shotOpt = app.add_option("--screenshot", out.screenshotPath,
                                   "Write the frame at the time --at gives to this PNG file");
    auto* atOpt = app.add_option("--at", at,
                                 "Real time in seconds of the --screenshot frame (the "
                                 "first frame at or after it)");
    // Unlike an exclusion, a need works one way, so it is stated from both sides: neither option
    // is accepted alone.
    shotOpt->needs(atOpt);
    atOpt->needs(shotOpt);
    // A minimum of zero values lets --check stand alone, which leaves checkPaths empty once the
    // blank entry is erased below.
    auto* checkOpt =
        app.add_option("--check", out.checkPaths,
                       "Open every scene, template and asset of the asset folders (or the "
                       "files and folders given) on its own and list what is broken")
            ->type_name("[PATH...]")
            ->expected(0, 1 << 20);
    for (auto* other : {levelOpt, sceneOpt, fileOpt, shotOpt, dailyOpt}) checkOpt->excludes(other);
    auto* exportOpt = app.add_flag("--export-progress", out.exportProgress,
                                   "Print the progress code of the preference file (--prefs, else "
                                   "the player's own) and the results beside it");
    std::string importCode;
    auto* importOpt = app.add_option("--import-progress", importCode,
                                     "Merge a progress code into the preference file (--prefs, "
                                     "else the player's own) and the results beside it")
                          ->type_name("CODE");
    exportOpt->excludes(importOpt);
    auto* recordOpt = app.add_option("--record", out.recordPath,
                                     "Write the run's recording (frame times and input) to a file")
                          ->type_name("PATH");
    auto* replayOpt =
        app.add_option("--replay", out.replayPath,
                       "Play a recording back (its scene, seed, screen, language, preferences)")
            ->type_name("PATH");
    // get_option throws for a name that isn't registered yet, so this and the lookups in the loop
    // below must stay after the add_option calls.
    auto* prefsOpt = app.get_option("--prefs");
    recordOpt->excludes(replayOpt);
    // readReplay overwrites scene, seed, size and language from the recording, so giving them as
    // well is refused rather than silently lost. --headless, --trace, --report and --screenshot
    // can still go with a replay.
    for (auto* other :
         {levelOpt, sceneOpt, fileOpt, dailyOpt, todayOpt, secondsOpt, framesOpt, seedOpt, dtOpt,
          prefsOpt, app.get_option("--size"), app.get_option("--lang"), app.get_option("--tap"),
          app.get_option("--press"), checkOpt})
        replayOpt->excludes(other);
    // --prefs is left out of this list because it picks the file that both commands work on.
    for (auto* command : {exportOpt, importOpt})
        for (auto* other : {levelOpt, sceneOpt, fileOpt, dailyOpt, shotOpt, checkOpt, secondsOpt,
                            framesOpt, recordOpt, replayOpt})
            command->excludes(other);

    // The help and version exceptions derive from ParseError, so their handlers must come first;
    // otherwise asking for help would be reported as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e) == 0 ? -1 : 2;
    } catch (const CLI::CallForVersion& e) {
        app.exit(e);
        return -1;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "game: %s (see --help)\n", e.what());
        return 2;
    }
    auto bad = [](const std::string& what) {
        std::fprintf(stderr, "game: %s (see --help)\n", what.c_str());
        return 2;
    };
    out.check = static_cast<bool>(*checkOpt);
    // Set only when the option was given, because main picks the import command by whether
    // importCode holds a value.
    if (*importOpt) out.importCode = importCode;
    // A bare --check reads as one empty value.
    out.checkPaths.erase(std::remove(out.checkPaths.begin(), out.checkPaths.end(), std::string()),
                         out.checkPaths.end());
    for (const std::string& path : out.checkPaths) {
        std::error_code ec;
        const auto type = std::filesystem::status(path, ec).type();
        // Tested before `ec`, since a missing path can set an error code too and would then get
        // the more general message.
        if (type == std::filesystem::file_type::not_found)
            return bad("--check: no file or folder '" + path + "'");
        if (ec) return bad("--check: '" + path + "': " + ec.message());
    }
    // A regular file: a FIFO would hold the run, a device fill its memory.
    if (*fileOpt)
        if (const std::string problem = eng::regularFileProblem(out.sceneFile); !problem.empty())
            return bad("--scene-file: '" + out.sceneFile + "' " + problem);
    if (*levelOpt) {
        long n = 0;
        if (!parseWhole(level, n) || n < 1 || n > 130)
            return bad("--level: expected a level number from 1 to 130, got '" + level + "'");
        // The name is built from the number, not the text, so "7" and "007" both open Level7.
        out.scene = "Level" + std::to_string(n);
    }
    // Ends inside an open quote; the two callers add the refused text and the closing quote.
    const std::string aDate = "expected a date YYYY-MM-DD (a day of the calendar from " +
                              std::to_string(levels::kFirstYear) + " to " +
                              std::to_string(levels::kLastYear) + "), got '";
    if (*dailyOpt) {
        out.dailyDay = parseDay(daily);
        if (!out.dailyDay) return bad("--daily: " + aDate + daily + "'");
        out.scene = kDailyScene;
    }
    if (*todayOpt) {
        out.today = parseDay(today);
        if (!out.today) return bad("--today: " + aDate + today + "'");
    }
    if (*dtOpt) {
        // The lower bound also keeps zero out of the division in headlessFrameCount.
        double d = 0;
        if (!parseNumber(dt, d) || d < 0.0001 || d > 1)
            return bad("--dt: expected seconds from 0.0001 to 1, got '" + dt + "'");
        out.dt = d;
    }
    // An empty size skips the parse and keeps the default width and height; sizeGiven records
    // which case it was.
    if (!size.empty() && !parseSize(size, out.width, out.height))
        return bad("--size: expected WxH in pixels (16 to 16384 each), got '" + size + "'");
    out.sizeGiven = !size.empty();
    if (*secondsOpt) {
        try {
            size_t used = 0;
            const double s = std::stod(seconds, &used);
            // Written as !(s >= 0) so that NaN, which fails every comparison, is refused as well;
            // infinity falls to the upper bound. The throw leads to the same message as a failed
            // std::stod.
            if (used != seconds.size() || !(s >= 0) || s > 1e6)
                throw std::invalid_argument(seconds);
            out.seconds = s;
        } catch (const std::exception&) {
            return bad("--seconds: expected a number of seconds, got '" + seconds + "'");
        }
    }
    if (*framesOpt) {
        try {
            size_t used = 0;
            const long n = std::stol(frames, &used);
            // The cap of 100000000 fits an int, which makes the cast below lossless. Zero frames
            // is accepted.
            if (used != frames.size() || n < 0 || n > 100000000)
                throw std::invalid_argument(frames);
            out.frames = static_cast<int>(n);
        } catch (const std::exception&) {
            return bad("--frames: expected a whole number of frames, got '" + frames + "'");
        }
    }
    if (*seedOpt) {
        // Digits only: a seed is any whole number from 0 up, as large as 64 bits hold.
        const bool digits = !seed.empty() && seed.size() <= 20 &&
                            seed.find_first_not_of("0123456789") == std::string::npos;
        // strtoull sets errno on overflow but doesn't clear it on success, so an old ERANGE would
        // refuse a good seed. 99999999999999999999 passes the length test and is caught this way.
        errno = 0;
        const unsigned long long value = digits ? std::strtoull(seed.c_str(), nullptr, 10) : 0;
        if (!digits || errno == ERANGE)
            return bad("--seed: expected a whole number from 0, got '" + seed + "'");
        out.seed = static_cast<uint64_t>(value);
    }
    for (const std::string& text : taps) {
        eng::ScriptedTap tap;
        if (!parseTap(text, tap))
            return bad(
                "--tap: expected T or T@X,Y (T seconds from 0; X and Y from 0 to 1 of the "
                "screen from the top left), got '" +
                text + "'");
        out.taps.push_back(tap);
    }
    for (const std::string& text : presses) {
        eng::ScriptedTap press;
        if (!parsePress(text, press))
            return bad(
                "--press: expected T@OBJECT (T seconds from 0, then the name of an interface "
                "object), got '" +
                text + "'");
        // Presses join the same list after all the taps, so out.taps follows the options and not
        // the times.
        out.taps.push_back(press);
    }
    if (!out.lang.empty()) {
        for (char c : out.lang)
            if (!std::isalpha(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                return bad("--lang: expected a language code such as en or tr, got '" + out.lang +
                           "'");
    }
    // Refused before anything runs, rather than found out at the first save or at the end.
    if (!out.prefsPath.empty())
        if (const std::string problem = eng::writeTargetProblem(out.prefsPath); !problem.empty())
            return bad("--prefs: " + problem);
    // "-" stands for standard output, so there is no file to test.
    if (!out.tracePath.empty() && out.tracePath != "-")
        if (const std::string problem = eng::writeTargetProblem(out.tracePath); !problem.empty())
            return bad("--trace: " + problem);
    if (*recordOpt)
        if (const std::string problem = eng::writeTargetProblem(out.recordPath); !problem.empty())
            return bad("--record: " + problem);
    if (*shotOpt) {
        if (const std::string problem = screenshotPathProblem(out.screenshotPath); !problem.empty())
            return bad("--screenshot: " + problem);
        // Applies only with --screenshot; for other runs parseSize alone sets the limit, up to
        // 16384 a side. Width and height must be settled by now.
        if (const std::string problem = screenshotSizeProblem(out.width, out.height);
            !problem.empty())
            return bad("--size: " + problem);
        double t = 0;
        if (!parseTapTime(at, t))
            return bad("--at: expected a time in seconds from 0, got '" + at + "'");
        // Without a display the run's length is known, so a frame after it is a mistake now.
        const double end = out.headless ? static_cast<double>(headlessFrameCount(out)) * out.dt
                                        : out.seconds.value_or(t);
        // The small margin lets a time equal to the end through when frames times dt rounds
        // slightly below it.
        if (t > end + 1e-9) {
            char message[160];
            std::snprintf(message, sizeof message, "--at: %g s is after the end of the run (%g s)",
                          t, end);
            return bad(message);
        }
        out.screenshotAt = t;
    }
    return 0;
}

// Called by main after parseOptions and before either runner, so that both see the recorded
// settings. Returns 0 at once when there is no replay, and 2 when the recording can't be read;
// `options` may then be half changed, and main stops.
int readReplay(Options& options) {
    if (options.replayPath.empty()) return 0;
    try {
        auto recording =
            std::make_shared<eng::Recording>(eng::readRecordingFile(options.replayPath));
        const eng::RecordingStart& start = recording->start;
        options.scene = start.scene;
        options.sceneFile = start.sceneFile;
        options.seed = start.seed;
        options.width = start.width;
        options.height = start.height;
        options.lang = start.lang;
        // The days a run depended on (a recording without them plays on the device's).
        for (auto [field, day] :
             {std::pair{"today", &options.today}, std::pair{"daily", &options.dailyDay}}) {
            // A missing field leaves its day unset and is no error; a field that is present must
            // hold a good date.
            const auto value = recording->info.find(field);
            if (value == recording->info.end()) continue;
            *day = value->is_string() ? parseDay(value->get<std::string>()) : std::nullopt;
            // A value that isn't a string ends up here as well: a number 20 under "today" is
            // reported as "got 20".
            if (!*day)
                throw eng::LoadError(options.replayPath + ": broken: info." + field +
                                     ": expected a date YYYY-MM-DD, got " + value->dump());
        }
        // Handed over last, so options.replay is set only once the whole recording has been
        // accepted.
        options.replay = std::move(recording);
        return 0;
    } catch (const eng::LoadError& e) {
        // Only LoadError is handled here; other exceptions go up to runGuarded in main.
        std::fprintf(stderr, "game: --replay: %s\n", e.what());
        return 2;
    }
}

long headlessFrameCount(const Options& options) {
    // An explicit count wins, and --frames 0 still counts as given.
    if (options.frames) return *options.frames;
    const double seconds = options.seconds.value_or(10.0);
    // Rounds up so the frames cover the whole time: 1 s at 0.3 s a frame is 3.33, so 4 frames. The
    // subtraction absorbs rounding error: a quotient of 600.0000000001 stays 600 instead of
    // becoming 601.
    return static_cast<long>(std::ceil(seconds / options.dt - 1e-9));
}
