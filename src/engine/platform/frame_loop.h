// The program's frames run the way the platform wants them: on the desktop (and a phone) in a
// loop here; in the browser one frame per animation frame of the page, since a loop that never
// returns would freeze the page.
#pragma once

#include <functional>

namespace eng::platform {

// Calls `step` once per frame until it returns false, then `finish`, whose result is the exit
// status. On the desktop it returns that status; in the browser it returns 0 at once and the page
// calls `step` from then on (both functions, and what they hold, live until the run is over).
int runFrameLoop(std::function<bool()> step, std::function<int()> finish);

}  // namespace eng::platform
