// The command line's progress code: `game --export-progress` prints the code of the preference
// file (--prefs, else the player's own) and the results beside it; `game --import-progress CODE`
// merges a code into them. A bad code: one message, exit status 2, the files untouched.
#pragma once

#include "app/options.h"

int runExportProgress(const Options& options);
int runImportProgress(const Options& options);
