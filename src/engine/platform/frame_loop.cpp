#include "engine/platform/frame_loop.h"

#include <SDL.h>

#include <memory>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::platform {

#ifdef __EMSCRIPTEN__
namespace {

// The page is told that the game has ended, with its exit status (dist/web/index.html).
EM_JS(void, tellPageGameEnded, (int status), {
    if (Module.onGameEnd) Module.onGameEnd(status);
});

struct PageLoop {
    std::function<bool()> step;
    std::function<int()> finish;
};

// The loop the page runs; released when the run is over.
std::unique_ptr<PageLoop>& pageLoop() {
    static std::unique_ptr<PageLoop> loop;
    return loop;
}

void pageFrame() {
    PageLoop* loop = pageLoop().get();
    if (!loop || loop->step()) return;
    emscripten_cancel_main_loop();
    const int status = loop->finish();
    pageLoop().reset();
    tellPageGameEnded(status);
}

}  // namespace

int runFrameLoop(std::function<bool()> step, std::function<int()> finish) {
    pageLoop() = std::make_unique<PageLoop>(PageLoop{std::move(step), std::move(finish)});
    // Every animation frame of the page (0 frames a second: the display's own rate); returns
    // at once, and main() with it, while the page goes on calling.
    emscripten_set_main_loop(pageFrame, 0, 0);
    return 0;
}

#else

int runFrameLoop(std::function<bool()> step, std::function<int()> finish) {
    // A frame that ends sooner than this waits out the rest: where nothing waits for the
    // display (an offscreen display, a driver without vsync) the loop would keep a core busy.
    constexpr double kShortestFrame = 1.0 / 120.0;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        const Uint64 start = SDL_GetPerformanceCounter();
        if (!step()) break;
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        if (spent < kShortestFrame)
            SDL_Delay(static_cast<Uint32>((kShortestFrame - spent) * 1000.0));
    }
    return finish();
}

#endif

}  // namespace eng::platform
