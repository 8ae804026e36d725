// Records the run as it goes, at the end of the frame's input step (after the platform, the
// scripted taps and a playing recording have queued their input): each frame's real seconds,
// the pointer events the interface is about to take, the keys that went down, the window losing
// the player's attention, and a new screen size. It keeps every frame when the whole run is
// recorded (--record), else only the frames of the play marked last, so a long session holds
// little.
#pragma once

#include <cstdint>

#include "engine/core/system.h"
#include "engine/io/recording.h"

namespace eng {

class Engine;

class InputRecorder : public System {
public:
    explicit InputRecorder(Engine& engine) : engine_(engine) {}

    // Keeps every frame from the next one on, as the run's recording that starts from `start`.
    void keepEverything(const RecordingStart& start);
    // The whole run so far (after keepEverything).
    const Recording& run() const { return run_; }

    // Where a play began: the frame it began in, and the engine's state as that frame began.
    struct Mark {
        int64_t frame = -1;
        RecordingStart start;
        bool valid() const { return frame >= 0; }
    };
    // A play begins in this frame (called from a Start step: after the frame's input, before its
    // watched values are traced).
    Mark markPlay();
    // The play's frames, from its mark to this frame.
    Recording playSince(const Mark& mark) const;
    // No play needs its frames any more.
    void releasePlay() { playFrom_ = -1; }

    void readInput() override;

private:
    // Appends this frame to `into`, whose first frame is `first`.
    void append(Recording& into, int64_t first) const;

    Engine& engine_;
    bool everything_ = false;
    Recording run_;                     // every frame (keepEverything)
    Recording play_;                    // the frames since the play's mark
    int64_t frame_ = -1;                // this frame, counted from the recorder's first
    int64_t playFrom_ = -1;             // the frame play_ begins with, or -1
    RecordingStart frameStart_;         // the engine as this frame began
    double seconds_ = 0;                // this frame's real seconds
    std::vector<RecordedInput> input_;  // and its input (frame 0)
    int64_t runFrom_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
