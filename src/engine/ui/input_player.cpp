#include "engine/ui/input_player.h"

#include "engine/core/engine.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/key_input.h"

namespace eng {

void InputPlayer::playRun(Recording recording) {
    recording_ = std::move(recording);
    playing_ = !recording_.frames.empty();
    run_ = true;
    runIndex_ = 0;
    runOffset_ = 0;
    inputIndex_ = 0;
    played_ = 0;
    width_ = recording_.start.width;
    height_ = recording_.start.height;
}

bool InputPlayer::play(Recording recording) {
    if (playingRun()) return false;
    playRun(std::move(recording));
    run_ = false;
    return true;
}

void InputPlayer::stop() {
    if (playingRun()) return;
    playing_ = false;
    recording_ = Recording();
}

double InputPlayer::nextSeconds() const {
    if (!playing_ || recording_.frames.empty()) return 0;
    const size_t index = std::min(runIndex_, recording_.frames.size() - 1);
    return recording_.frames[index].seconds;
}

void InputPlayer::readInput() {
    if (!playing_) return;
    // The recording's input is the frame's, alone: what the window or scripted taps queued
    // meanwhile is not the game's (a watch ends by itself, as the game decides).
    PointerInput& pointers = pointerInput(engine_);
    KeyInput* keys = engine_.system<KeyInput>();
    pointers.clear();
    if (keys) keys->dropQueued();
    if (runIndex_ >= recording_.frames.size()) {
        if (run_) playing_ = false;  // a watch goes on with empty frames until it is stopped
        return;
    }
    const int64_t frame = played_;
    // A run keeps its recorded screen whatever the window does; a watch fits to the screen.
    const float sx = run_ ? 1.0f : static_cast<float>(engine_.screenWidth()) / width_;
    const float sy = run_ ? 1.0f : static_cast<float>(engine_.screenHeight()) / height_;
    for (; inputIndex_ < recording_.input.size() && recording_.input[inputIndex_].frame == frame;
         ++inputIndex_) {
        const RecordedInput& in = recording_.input[inputIndex_];
        switch (in.kind) {
            case RecordedInput::Kind::Pointer: {
                PointerEvent event = in.pointer;
                event.position = {event.position.x * sx, event.position.y * sy};
                pointers.push(event);
                break;
            }
            case RecordedInput::Kind::Key:
                if (keys) keys->press(in.key);
                break;
            case RecordedInput::Kind::Focus:
                if (keys) keys->loseFocus();
                break;
            case RecordedInput::Kind::Screen:
                width_ = in.width;
                height_ = in.height;
                break;
        }
    }
    if (run_) engine_.setScreenSize(width_, height_);
    ++played_;
    if (++runOffset_ >= recording_.frames[runIndex_].count) {
        ++runIndex_;
        runOffset_ = 0;
    }
    // The last recorded frame has gone: a run ends with it.
    if (run_ && runIndex_ >= recording_.frames.size()) playing_ = false;
}

}  // namespace eng
