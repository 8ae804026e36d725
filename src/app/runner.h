// A game session: the engine set up from the command line, the start scene requested, the frames
// and the screenshot the command line asks for. The headless program, the window loop and the
// tests drive the game through this same class.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/render/surface.h"

// A file the run writes (the screenshot, the trace) that could not be made or written; its message
// names the file.
class OutputError : public std::runtime_error {
public:
    explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

class GameSession {
public:
    // What a caller adds to the engine before the start scene loads (a window's drawing, sound).
    using Prepare = std::function<void(eng::Engine&)>;

    // Sets up the engine, keeping nothing of an earlier session in this process (see
    // fresh_start.h); raises eng::LoadError for a broken build list or start scene, and
    // OutputError when the trace cannot be made or a screenshot is asked for and nothing can
    // draw it. A session for a
    // player (a window) goes on from a broken file instead: the message on standard error and
    // on screen, the game back on the main page (or on no scene when the main page is what
    // broke), the progress made so far saved; and it hands the addresses the game opens to the
    // system's opener after tracing them. Others (tests, tools) never start a browser.
    explicit GameSession(const Options& options, const Prepare& prepare = {},
                         bool forPlayer = false);
    ~GameSession();

    eng::Engine& engine() { return *engine_; }
    // Runs one frame of the options' time step (headless), or the next frame of the recording
    // that plays.
    void frame();
    // Runs one frame of `realSeconds` (at most eng::kLongestRecordedFrame), drawn when `draw` is
    // set or the screenshot is due; writes the screenshot (raising OutputError when that or a write
    // of the trace fails). A broken file met in the frame raises eng::LoadError, or for a player is
    // gone on from (see the constructor). While a recording plays, `realSeconds` paces its frames
    // instead: as many run as fit in the time.
    void frame(double realSeconds, bool draw);
    // Writes the run's recording (--record) to its file, with the days it depended on (its info:
    // "today", the device's date, and "daily", the daily level's day, both YYYY-MM-DD); returns
    // what went wrong, or empty.
    std::string saveRecording() const;
    // Runs frames until the options' --seconds or --frames are used up (10 s when neither) or the
    // game asks to quit.
    void runToEnd();
    // Whether --seconds or --frames are used up by frames of measured time (a window's run).
    bool timeIsUp() const;
    // Whether the screenshot asked for has been written.
    bool screenshotTaken() const { return screenshotTaken_; }
    // How many broken files a player's session met and went on from.
    int failures() const { return failures_; }
    // The state at this moment, as --report prints it; with "unsaved" (key: value) when the
    // closing save could not write those keys into the preference file.
    nlohmann::json report() const;
    // The closing save of the preferences and the game's other stores (waiting a few seconds for
    // a busy lock); when it fails it is said on standard error, traced as an "error" and, for a
    // player, shown on screen. Returns whether all was saved.
    bool saveStores();
    // Puts the trace file in place; returns what failed, or empty.
    std::string closeTrace();
    // Shows a message on screen for a player. It traces nothing: a broken file gone on from and a
    // failed closing save are traced as "error" events where they are met.
    void tellPlayer(const std::string& message);

private:
    Options options_;
    // Declared before the engine: the engine's drawing uses it until the engine is gone.
    std::unique_ptr<eng::SurfaceTarget> shotTarget_;
    std::unique_ptr<eng::Engine> engine_;
    bool screenshotTaken_ = false;
    bool forPlayer_;
    double pacing_ = 0;  // real seconds a playing recording's frames have not taken yet
    long today_ = 0;     // the device's date as the run began, as a day number
    int failures_ = 0;
    bool told_ = false;  // the closing save's failure is traced once

    // The one path for a broken file met by the session, in both modes (see the constructor):
    // traces it and saves the progress; for a player, reports it and goes on (returns true);
    // else returns false for the caller to raise the error.
    bool wentOnAfter(const std::string& message);
    // One frame of the engine, with the screenshot when it is due.
    void step(double realSeconds, bool draw);
    // The recording a run starts from (--record): the start scene, the seed, the screen, the
    // language and the stores as they are now.
    eng::RecordingStart runStart() const;
    // Sets the engine up as the recording --replay plays began.
    void startReplay(const eng::Recording& replay);
};

// Ends a run: the closing save, the report when --report asks for it, the trace put in place, and
// a check that an asked-for screenshot was written; returns the exit status (2 when anything the
// run should have written is not written).
int finishRun(GameSession& session, const Options& options);

// The whole headless program after the command line: returns the exit status.
int runHeadless(const Options& options);
