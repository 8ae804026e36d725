// The window's events handed to a running engine: pointers to the interface, keys to the key
// input, a new size to the screen (the camera and the canvases follow it).
#pragma once

namespace eng {

class Engine;
class Window;

// Reads every waiting event of the window into the engine. Returns false once the window has
// been closed or the game asked to quit.
bool pollWindow(Window& window, Engine& engine);

}  // namespace eng
