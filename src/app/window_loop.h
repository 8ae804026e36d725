// The windowed program: the game in a portrait window with sound, measured real time per frame,
// the player's preferences and a fresh random seed, until the window is closed.
#pragma once

#include <cstdint>
#include <memory>

#include "app/options.h"
#include "app/runner.h"
#include "engine/platform/window.h"

class WindowLoop {
public:
    // Opens the window and starts the session; ok() tells whether both worked (with one message
    // on standard error when not).
    explicit WindowLoop(Options options);
    ~WindowLoop();

    // Whether the window and the session are up.
    bool ok() const { return session_ != nullptr; }
    // One frame: events, the engine's frame with drawing, showing it. Returns false when the
    // run is over (the window closed, --seconds or --frames used up, or an error).
    bool step();
    // After the last step: saves the settings, prints the report; returns the exit status.
    int finish();

private:
    // Keeps the window up a few seconds with the closing save's message on it.
    void showClosingNotice();

    Options options_;
    // Declared before the session: the session's drawing uses the window's renderer.
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<GameSession> session_;
    int64_t lastTick_ = 0;
    int status_ = 0;
};

// The whole windowed program after the command line: returns the exit status (in the browser
// at once, with the page running the frames from then on).
int runWindowed(const Options& options);
