// The command line's progress code: `game --export-progress` prints the code of the preference
// file (--prefs, else the player's own) and the results beside it; `game --import-progress CODE`
// merges a code into them. A bad code: one message, exit status 2, the files untouched.
//
// In the browser the page reaches the same import in the running game:
// Module.ccall('ringBreakerImportProgress', 'number', ['string'], [code]) merges the code into
// the player's progress (saved and copied to the page's storage as any change is) and returns
// the levels it added, or -1 for a bad code (with one message on the console).
#pragma once

#include "app/options.h"

namespace eng {
class Engine;
}

int runExportProgress(const Options& options);
int runImportProgress(const Options& options);

// The engine of the game the player plays in the window (null when there is none), for the
// page's import.
void setPlayersEngine(eng::Engine* engine);
