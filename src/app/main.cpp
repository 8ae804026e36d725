// The player's program: the command line, then the game headless or in a window.
#include <cstdio>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    Options options;
    if (int status = parseOptions(argc, argv, options); status != 0) return status < 0 ? 0 : status;
    if (!options.headless) {
        std::fprintf(stderr, "game: this build plays headless only for now; run it with --headless\n");
        return 2;
    }
    return runHeadless(options);
}
