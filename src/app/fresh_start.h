// What a game session forgets of the sessions before it in the same process (a tool or a test
// that plays one level after another), so that it starts as the program's first session does.
#pragma once

// Clears the state the game's components keep outside any scene: the level's shared flags, shot
// counter and loss cause, the rate panel's answer, and the watch asked for. Within a session
// nothing calls it, so a restart or the next level keeps what the game carries over. The sound
// service's `instance` needs nothing: it is a handle, empty once the engine that held the service
// is gone.
void forgetEarlierSessions();
