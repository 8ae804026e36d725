// Plays a recording's input back: whoever runs the frames asks for the next frame's real seconds
// and runs a frame of that length, and at the frame's input step this queues the frame's recorded
// pointer events, key presses, lost attention and screen size, as the platform would have. So a
// run is played again exactly; a window paces the frames by its clock, a headless run plays one
// per frame. While a recording plays, its input is the game's alone: what the platform or
// scripted taps queued for the frame is dropped.
//
// A recording played inside a running game (a demonstration, a best win watched) fits its
// pointers to the screen as it is now and, once its frames are used up, goes on with empty frames
// of its last length until stopped, so the game decides when the watch ends. A run played again
// from its start (--replay) keeps the recorded screen and ends with its frames; while it plays,
// a recording the game asks to play is already in it, so that request is let be.
#pragma once

#include <cstdint>

#include "engine/core/system.h"
#include "engine/io/recording.h"

namespace eng {

class Engine;

class InputPlayer : public System {
public:
    explicit InputPlayer(Engine& engine) : engine_(engine) {}

    // Plays a run again from its start (the engine already set up as it began).
    void playRun(Recording recording);
    // Plays `recording` from the next frame in the running game; returns false when a run is
    // being played again (its frames hold this one already).
    bool play(Recording recording);
    // Stops a recording played in the game (not a run played again).
    void stop();

    // Whether frames come from a recording now.
    bool playing() const { return playing_; }
    // Whether a run is being played again.
    bool playingRun() const { return playing_ && run_; }
    // The real seconds of the frame to run next.
    double nextSeconds() const;

    void readInput() override;

private:
    Engine& engine_;
    Recording recording_;
    bool playing_ = false, run_ = false;
    size_t runIndex_ = 0;    // the frame run the next frame belongs to
    int64_t runOffset_ = 0;  // how many of its frames have been played
    size_t inputIndex_ = 0;  // the next input to queue
    int64_t played_ = 0;
    int width_ = 0, height_ = 0;  // the recorded screen, as the recording has it now
};

}  // namespace eng
