// The window, the session on it, and the frame loop with measured time.
#include "app/window_loop.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/progress_commands.h"
#include "engine/audio/audio_system.h"
#include "engine/base/load_error.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/services.h"
#include "engine/render/render_system.h"
#include "engine/runtime/window_input.h"
#include "engine/ui/interface_system.h"

namespace {

constexpr const char* kTitle = "Ring Breaker";
// How long a closing window shows that the progress could not be saved.
constexpr double kClosingNoticeSeconds = 4;

// The window measures its frames in tenths of a millisecond.
constexpr double kTicksPerSecond = 1e4;
int64_t tickOf(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
}

// A player's run differs each time unless --seed says otherwise.
uint64_t clockSeed() {
    return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

WindowLoop::WindowLoop(Options options) : options_(std::move(options)) {
    std::string error;
    std::optional<std::pair<int, int>> size;
    if (options_.sizeGiven) size = std::pair{options_.width, options_.height};
    window_ = eng::Window::open(kTitle, size, error);
    if (!window_) {
        std::fprintf(stderr, "game: %s (--headless plays without a display)\n", error.c_str());
        status_ = 2;
        return;
    }
    // A run played again keeps the screen it was recorded on, drawn to fit the window.
    if (options_.replay) {
        window_->setDrawingSize(options_.width, options_.height);
    } else {
        window_->drawableSize(options_.width, options_.height);
    }
    if (!options_.seed) options_.seed = clockSeed();
    // A replay keeps its settings in memory, headless or not: it never writes the player's files.
    if (options_.prefsPath.empty() && !options_.replay) {
        const std::string folder = eng::platform::preferenceFolder();
        if (folder.empty())
            std::fprintf(stderr,
                         "game: no preference folder; settings last until the game closes\n");
        else
            options_.prefsPath = folder + "prefs.json";
    }
    eng::Window& window = *window_;
    try {
        session_ = std::make_unique<GameSession>(
            options_,
            [&window](eng::Engine& e) {
                std::string audioError;
                if (auto audio = eng::makeDeviceAudioOutput(audioError))
                    e.system<eng::AudioSystem>()->setOutput(std::move(audio));
                else
                    std::fprintf(stderr, "game: no sound: %s\n", audioError.c_str());
                e.addSystem(std::make_unique<eng::RenderSystem>(e, window.renderer()));
            },
            true);
    } catch (const std::runtime_error& e) {  // eng::LoadError, OutputError
        std::fprintf(stderr, "game: %s\n", e.what());
        status_ = 2;
    }
    lastTick_ = tickOf(eng::platform::nowSeconds());
    if (session_) setPlayersEngine(&session_->engine());
}

WindowLoop::~WindowLoop() {
    // The session's textures belong to the window's renderer: the session goes first.
    setPlayersEngine(nullptr);
    session_.reset();
    window_.reset();
}

bool WindowLoop::step() {
    if (!session_) return false;
    eng::Engine& engine = session_->engine();
    if (!eng::pollWindow(*window_, engine)) return false;
    // Frame times in whole ticks of the clock: a recording of the run writes them short, and
    // the rounding never adds up, since each is measured from the last tick.
    const int64_t now = tickOf(eng::platform::nowSeconds());
    const double elapsed = static_cast<double>(now - lastTick_) / kTicksPerSecond;
    lastTick_ = now;
    try {
        session_->frame(elapsed, true);
    } catch (const OutputError& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
        status_ = 2;
        return false;
    }
    if (options_.replay) window_->setDrawingSize(engine.screenWidth(), engine.screenHeight());
    window_->present();
    return !session_->timeIsUp() && !engine.quitRequested();
}

int WindowLoop::finish() {
    if (!session_ || status_ != 0) return status_;
    // Closing the window keeps every setting changed so far; when it cannot, the player is told
    // before the window goes.
    if (!session_->saveStores()) showClosingNotice();
    return finishRun(*session_, options_);
}

void WindowLoop::showClosingNotice() {
    eng::Engine& engine = session_->engine();
    const double until = eng::platform::nowSeconds() + kClosingNoticeSeconds;
    lastTick_ = tickOf(eng::platform::nowSeconds());
    // The game stands still behind the message; closing the window again ends it at once.
    engine.setTimeScale(0);
    while (eng::platform::nowSeconds() < until) {
        eng::WindowRequests requests;
        window_->pollEvents(eng::pointerInput(engine), requests);
        if (requests.quit) return;
        const int64_t now = tickOf(eng::platform::nowSeconds());
        try {
            session_->frame(static_cast<double>(now - lastTick_) / kTicksPerSecond, true);
        } catch (const std::exception&) {
            return;  // said already; the window goes
        }
        lastTick_ = now;
        window_->present();
    }
}

int runWindowed(const Options& options) {
    // Shared by the two calls, which the browser's page keeps after this returns.
    auto loop = std::make_shared<WindowLoop>(options);
    if (!loop->ok()) return loop->finish();
    return eng::platform::runFrameLoop([loop] { return loop->step(); },
                                       [loop] { return loop->finish(); });
}
