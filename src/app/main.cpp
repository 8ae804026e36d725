// The player's program: the command line, then the game headless or in a window.
// SDL renames main on the platforms where it starts the program itself (phones, Windows).
#include <SDL_main.h>

#include <cstdio>
#include <exception>

#include "app/asset_check.h"
#include "app/options.h"
#include "app/runner.h"
#include "app/window_loop.h"

int main(int argc, char** argv) {
    // Whatever escapes the program's own handling is still one message and status 2, never an
    // abort: the file system answers in more ways than any caller foresees.
    try {
        Options options;
        if (int status = parseOptions(argc, argv, options); status != 0)
            return status < 0 ? 0 : status;
        if (options.check) return runCheck(options);
        return options.headless ? runHeadless(options) : runWindowed(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "game: stopped by an unknown error\n");
    }
    return 2;
}
