#include "progress/watching.h"

#include "engine/core/engine.h"
#include "engine/ui/input_player.h"

namespace progress {
namespace {
Watching current;
// The level bot proves plans at this frame length.
constexpr double kProofFrame = 1.0 / 60.0;
// Real time is a sum of frame times; a tap due at 0.05 s goes down as scripted taps do.
constexpr double kTimeTolerance = 1e-9;

void stopWatching(eng::Engine& engine) {
    current = {};
    if (auto* player = engine.system<eng::InputPlayer>()) player->stop();
}
}  // namespace

const Watching& watching() {
    return current;
}

eng::Recording solutionRecording(const std::string& scene, const std::vector<float>& taps,
                                 int screenWidth, int screenHeight) {
    eng::Recording r;
    r.kind = "play";
    r.start.scene = scene;
    r.start.width = screenWidth;
    r.start.height = screenHeight;
    const eng::Vec2 finger{static_cast<float>(kDemoTapX * screenWidth),
                           static_cast<float>(kDemoTapY * screenHeight)};
    const double end = (taps.empty() ? 0.0 : static_cast<double>(taps.back())) + kDemoTail;
    double realTime = 0;
    size_t next = 0;
    bool lift = false;
    for (int64_t frame = 0; realTime < end; ++frame) {
        realTime += kProofFrame;  // summed as a fresh run sums its frames
        r.addFrame(kProofFrame);
        auto pointer = [&](eng::PointerPhase phase) {
            eng::RecordedInput in;
            in.frame = frame;
            in.pointer.phase = phase;
            in.pointer.position = finger;
            r.input.push_back(in);
        };
        if (lift) pointer(eng::PointerPhase::Up);
        lift = false;
        if (next < taps.size() && realTime + kTimeTolerance >= taps[next]) {
            pointer(eng::PointerPhase::Down);
            lift = true;
            while (next < taps.size() && realTime + kTimeTolerance >= taps[next]) ++next;
        }
    }
    return r;
}

void startWatch(eng::Engine& engine, Watch what, const std::string& returnTo,
                const eng::Recording& play) {
    current = {what, returnTo};
    engine.loadScene(play.start.scene);
    // The play's own start: the physics steps' phase, the time scale and the random numbers.
    engine.restorePhaseAtNextFrame(
        {play.start.physicsTime, play.start.timeScale, play.start.seed, play.start.drawn});
    if (auto* player = engine.system<eng::InputPlayer>()) player->play(play);
}

void endWatch(eng::Engine& engine) {
    if (!current.on()) return;
    const std::string returnTo = current.returnTo;
    stopWatching(engine);
    engine.loadScene(returnTo);
}

void beginWatch() {
    current.begun = current.on();
}

void leaveWatch(eng::Engine& engine) {
    if (current.begun) stopWatching(engine);
}

void forgetWatch() {
    current = {};
}

}  // namespace progress
