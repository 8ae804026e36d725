/*
 * Gathers each frame's length, opening state and input, and appends them to up to two recordings:
 * the whole run and the current play. readInput() takes the snapshot, then collects the input that
 * append() copies under frame numbers counted from each recording's start. It reads pointer events
 * still pending, so it must run before they are consumed. markPlay() begins a play from the latest
 * snapshot.
 */
#include "engine/ui/input_recorder.h"

#include "engine/core/engine.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/key_input.h"

namespace eng {

void InputRecorder::keepEverything(const RecordingStart& start) {
    everything_ = true;
    run_ = Recording();
    run_.kind = "run";
    run_.start = start;
    // Counting starts with the next readInput(): called at frame 4, this gives 5, and that frame
    // is numbered 0.
    runFrom_ = frame_ + 1;
}

void InputRecorder::readInput() {
    ++frame_;
    if (width_ == 0) {
        width_ = engine_.screenWidth();
        height_ = engine_.screenHeight();
    }
    const Engine::Clocks& clocks = engine_.frameStart();
    frameStart_.frame = clocks.frame;
    frameStart_.realTime = clocks.realTime;
    frameStart_.gameTime = clocks.time;
    frameStart_.physicsTime = clocks.fixedAccumulator;
    frameStart_.timeScale = clocks.timeScale;
    frameStart_.seed = engine_.random().seedValue();
    frameStart_.drawn = engine_.random().drawn();
    frameStart_.width = width_;
    frameStart_.height = height_;
    seconds_ = engine_.frameSeconds();
    input_.clear();
    auto add = [this](RecordedInput in) { input_.push_back(in); };
    // The snapshot above holds the old size, so a resize is replayed as this frame's input.
    if (engine_.screenWidth() != width_ || engine_.screenHeight() != height_) {
        width_ = engine_.screenWidth();
        height_ = engine_.screenHeight();
        RecordedInput in;
        in.kind = RecordedInput::Kind::Screen;
        in.width = width_;
        in.height = height_;
        add(in);
    }
    for (const PointerEvent& event : pointerInput(engine_).pending()) {
        RecordedInput in;
        in.pointer = event;
        add(in);
    }
    if (const KeyInput* keys = engine_.system<KeyInput>()) {
        for (Key key : {Key::Space, Key::Escape, Key::Enter}) {
            if (!keys->pressedThisFrame(key)) continue;
            RecordedInput in;
            in.kind = RecordedInput::Kind::Key;
            in.key = key;
            add(in);
        }
        if (keys->focusLostThisFrame()) {
            RecordedInput in;
            in.kind = RecordedInput::Kind::Focus;
            add(in);
        }
    }
    if (everything_) append(run_, runFrom_);
    if (playFrom_ >= 0) append(play_, playFrom_);
}

void InputRecorder::append(Recording& into, int64_t first) const {
    into.addFrame(seconds_);
    for (RecordedInput in : input_) {
        // InputPlayer matches these numbers against its own count from 0: frame 12 of a play begun
        // at 10 becomes 2.
        in.frame = frame_ - first;
        into.input.push_back(in);
    }
}

InputRecorder::Mark InputRecorder::markPlay() {
    if (frame_ < 0) return {};
    play_ = Recording();
    play_.kind = "play";
    play_.start = frameStart_;
    // No watch has been checked since the frame began.
    play_.start.trace = engine_.trace().watchState();
    playFrom_ = frame_;
    // This frame's input was read before the mark, so it goes in here as frame 0.
    append(play_, playFrom_);
    return {frame_, play_.start};
}

Recording InputRecorder::playSince(const Mark& mark) const {
    // A later markPlay() replaces play_, so an older mark gets an empty recording.
    if (!mark.valid() || mark.frame != playFrom_) return {};
    return play_;
}

}  // namespace eng
