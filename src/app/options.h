// The program's command line: which scene to start, headless or windowed, how long to run,
// the screen, the language, preferences, seed, scripted taps, trace, report and a screenshot.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/recording.h"
#include "engine/ui/scripted_taps.h"

struct Options {
    std::string scene;      // a build-list scene name (from --level or --scene)
    std::string sceneFile;  // --scene-file
    std::vector<std::string> assetFolders;
    bool headless = false;
    std::optional<double> seconds;
    std::optional<int> frames;
    double dt = 1.0 / 60.0;
    int width = 1080, height = 1920;
    bool sizeGiven = false;  // --size was given: a window opens at that size too
    std::string lang;
    std::string prefsPath;
    std::optional<uint64_t> seed;
    std::vector<eng::ScriptedTap> taps;  // every --tap, then every --press
    std::string tracePath;
    bool report = false;
    std::string screenshotPath;             // --screenshot: a PNG file to write
    std::optional<double> screenshotAt;     // --at: the real time of the frame it shows
    bool check = false;                     // --check: open every asset on its own, list problems
    std::vector<std::string> checkPaths;    // the files and folders --check names (none: all)
    bool exportProgress = false;            // --export-progress: print the progress code
    std::optional<std::string> importCode;  // --import-progress CODE: merge a progress code
    std::optional<long> dailyDay;           // --daily: the day (days since 1970-01-01) to play
    std::optional<long> today;              // --today: the device's date for this run, as a day
    std::string recordPath;                 // --record: write the run's recording here
    std::string replayPath;                 // --replay: play this recording back
    std::shared_ptr<const eng::Recording> replay;  // the recording --replay names, once read
};

// Parses the command line. Returns 0 when the program should go on, else the exit status
// (0 after --help, 2 after a bad argument, with one message on standard error).
int parseOptions(int argc, char** argv, Options& out);

// Reads the recording --replay names and takes the run's settings from it (its scene, seed,
// screen and language); returns 0, or 2 after one message for a recording that is missing,
// broken or foreign.
int readReplay(Options& options);

// How many frames a headless run lasts: --frames, else --seconds (10 when neither) of --dt frames.
long headlessFrameCount(const Options& options);
