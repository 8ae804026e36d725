// The player's program: the command line, then the game headless or in a window.
// SDL renames main on the platforms where it starts the program itself (phones, Windows).
#include <SDL_main.h>

#include "app/asset_check.h"
#include "app/options.h"
#include "app/progress_commands.h"
#include "app/runner.h"
#include "app/window_loop.h"
#include "engine/base/guarded_main.h"

int main(int argc, char** argv) {
    return eng::runGuarded("game", [&] {
        Options options;
        if (int status = parseOptions(argc, argv, options); status != 0)
            return status < 0 ? 0 : status;
        if (options.check) return runCheck(options);
        if (options.exportProgress) return runExportProgress(options);
        if (options.importCode) return runImportProgress(options);
        if (int status = readReplay(options); status != 0) return status;
        return options.headless ? runHeadless(options) : runWindowed(options);
    });
}
