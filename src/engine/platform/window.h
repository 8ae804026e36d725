// The game's window on the desktop (and its full screen on a phone): a portrait, resizable,
// high-DPI window with a vsync renderer, and its events turned into the engine's input. Drawing
// uses the window's pixels (its drawable size), and every mouse and finger position is mapped to
// them. A touch reaches SDL both as a finger and as an emulated mouse click: the finger is taken
// and the emulated mouse ignored, and so are the touches SDL may emulate from a mouse.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/platform/input.h"

struct SDL_Renderer;
struct SDL_Window;
union SDL_Event;

namespace eng {

// What the window's events asked for, beyond the input they queued.
struct WindowRequests {
    bool quit = false;     // the window was closed
    bool resized = false;  // its size changed
    bool focusLost =
        false;  // it lost the keyboard focus, was minimized, or the app went to the background
    // It was hidden (a browser tab behind another) and not shown again in the same poll: SDL hides
    // and shows a window it re-creates for its renderer, which is no reason to pause.
    bool hidden = false;
    std::vector<Key> keys;  // keys that went down, in order (repeats of a held key are not presses)
};

// Turns SDL events into pointer and key events; knows nothing of the window itself.
class WindowEventTranslator {
public:
    // Window coordinates (mouse) and drawable pixels (drawing) can differ on high-DPI screens.
    void setSizes(Vec2 windowSize, Vec2 drawableSize);
    // Queues what one event means; mouse and finger positions become drawable pixels.
    void handle(const SDL_Event& event, PointerInput& pointers, WindowRequests& requests);

private:
    int freePointerId() const;
    Vec2 windowSize_{1, 1}, drawableSize_{1, 1};
    std::map<long long, int> fingers_;  // SDL finger id -> our pointer id
    bool mouseDown_ = false;
    int mouseId_ = 0;  // the mouse's pointer id while its button is down
};

class Window {
public:
    // Opens the window and its renderer: accelerated with vsync, else software. The window is
    // `size` (width, height in the desktop's units) when given, else 9:16 at 90 % of the usable
    // desktop height. Returns nullptr and sets `error` when there is no display, and when SDL
    // finds none and would fall back to a driver that shows nothing (offscreen, dummy) that no one
    // asked for by SDL_VIDEODRIVER.
    static std::unique_ptr<Window> open(const std::string& title,
                                        const std::optional<std::pair<int, int>>& size,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window's renderer, for the drawing system.
    SDL_Renderer* renderer() const { return renderer_; }
    // The window's size in drawing pixels.
    void drawableSize(int& width, int& height) const;
    // Reads every waiting event: pointers into `pointers`, the rest into `requests`; after a
    // resize, drawableSize gives the new size.
    void pollEvents(PointerInput& pointers, WindowRequests& requests);
    // Shows the frame drawn since the last call.
    void present();
    // Draws at `width` by `height` pixels, scaled to fit the window (a run played again at the
    // screen it was recorded on); 0 by 0 draws at the window's own pixels again.
    void setDrawingSize(int width, int height);

private:
    Window(SDL_Window* window, SDL_Renderer* renderer);
    void updateSizes();
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    WindowEventTranslator translator_;
    bool presented_ = false;
};

}  // namespace eng
