// game --check [PATH...]: every scene, template, animation set, material, sound and picture of
// the asset folders (or of the folders and files given) opened on its own: scenes built and run
// for a second and a half with a tap, templates copied into an empty scene and run the same way,
// the other kinds loaded. Lists each file with what is wrong with it; a template whose components
// only miss the scene they are made for (a level's controller, say) is not broken.
#pragma once

#include "app/options.h"

// Checks what the options name; prints one line per file and a summary; returns 0 when nothing
// is broken, else 2.
int runCheck(const Options& options);
