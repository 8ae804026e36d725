// The SDL window, its renderer and its events.
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/platform/quiet_stderr.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's back navigation (the phone's back gesture, the browser's back button) arrives as
// the phone's back key would (dist/web/index.html calls it).
extern "C" EMSCRIPTEN_KEEPALIVE void gameBackPressed() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The page covers the game (a phone turned on its side: dist/web/index.html asks for it upright):
// a level pauses as when the window loses the focus.
extern "C" EMSCRIPTEN_KEEPALIVE void gameCovered() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
}
#endif

namespace eng {
namespace {
constexpr float kShareOfDesktopHeight = 0.9f;
constexpr float kAspect = 9.0f / 16.0f;  // width over height

// Whether SDL, finding no display, chose a driver that draws where no one sees it (its offscreen
// one, or a dummy); a run that asks for it by SDL_VIDEODRIVER (the tests, a machine's own
// scripts) means it.
bool fellBackToNoScreen() {
    const char* current = SDL_GetCurrentVideoDriver();
    if (!current) return true;
    const std::string driver = current;
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev") return false;
    std::string asked = SDL_GetHint(SDL_HINT_VIDEODRIVER) ? SDL_GetHint(SDL_HINT_VIDEODRIVER) : "";
    for (char& c : asked) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return asked.find(driver) == std::string::npos;
}
}  // namespace

// --- events ----------------------------------------------------------------------------------

void WindowEventTranslator::setSizes(Vec2 windowSize, Vec2 drawableSize) {
    // At least 1 each way, because handle divides by the window size and a window can report 0.
    windowSize_ = {std::max(windowSize.x, 1.0f), std::max(windowSize.y, 1.0f)};
    drawableSize_ = drawableSize;
}

// The mouse is pointer 0 unless a finger holds it; fingers take the lowest id left.
int WindowEventTranslator::freePointerId() const {
    // Counts up from 0 to the first id not taken: with the mouse up and fingers on 0 and 2, the
    // answer is 1.
    int id = 0;
    auto taken = [this](int candidate) {
        if (mouseDown_ && candidate == 0) return true;
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [candidate](const auto& f) { return f.second == candidate; });
    };
    while (taken(id)) ++id;
    return id;
}

void WindowEventTranslator::handle(const SDL_Event& event, PointerInput& pointers,
                                   WindowRequests& requests) {
    // Mouse events come in window coordinates: a 540x960 window with a 1080x1920 drawable gives a
    // scale of 2, so a click at (100, 50) lands on pixel (200, 100).
    const Vec2 mouseScale{drawableSize_.x / windowSize_.x, drawableSize_.y / windowSize_.y};
    auto mouseAt = [&](int x, int y) {
        return Vec2{static_cast<float>(x) * mouseScale.x, static_cast<float>(y) * mouseScale.y};
    };
    // Finger positions are fractions of the window from 0 to 1, so they scale by the drawable size
    // directly: 0.5 across 1080 pixels is 540.
    auto fingerAt = [&](const SDL_TouchFingerEvent& f) {
        return Vec2{f.x * drawableSize_.x, f.y * drawableSize_.y};
    };
    switch (event.type) {
        case SDL_QUIT:
            requests.quit = true;
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) requests.quit = true;
            // SIZE_CHANGED comes for every change of size, also one made by the program or the
            // system, where RESIZED would miss some.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) requests.resized = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                requests.focusLost = true;
            // A browser tab put behind another arrives as hidden, without a focus change.
            if (event.window.event == SDL_WINDOWEVENT_HIDDEN) requests.hidden = true;
            // Unlike the other flags this one is taken back, so the last of several hide and show
            // events decides.
            if (event.window.event == SDL_WINDOWEVENT_SHOWN) requests.hidden = false;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            requests.focusLost = true;
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) return;  // a lost release or a doubled press
            // The id is chosen while the mouse is not counted as holding one.
            const int id = down ? freePointerId() : mouseId_;
            mouseDown_ = down;
            mouseId_ = id;
            if (down)
                pointers.down(mouseAt(b.x, b.y), id);
            else
                pointers.up(mouseAt(b.x, b.y), id);
            return;
        }
        case SDL_MOUSEMOTION:
            // Moving the mouse with no button down queues nothing; there is no hover.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            pointers.move(mouseAt(event.motion.x, event.motion.y), mouseId_);
            return;
        case SDL_FINGERDOWN: {
            // SDL can also make touches from the mouse; the mouse cases already handle that press,
            // so it would count twice.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // A second press of a finger already known is dropped, so it keeps the id its first
            // press was given.
            if (fingers_.count(event.tfinger.fingerId)) return;
            const int id = freePointerId();
            fingers_[event.tfinger.fingerId] = id;
            pointers.down(fingerAt(event.tfinger), id);
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            auto it = fingers_.find(event.tfinger.fingerId);
            // A finger whose press was never seen has no id, so its motion and release are
            // dropped.
            if (it == fingers_.end()) return;
            if (event.type == SDL_FINGERMOTION) {
                pointers.move(fingerAt(event.tfinger), it->second);
            } else {
                pointers.up(fingerAt(event.tfinger), it->second);
                // Erased only after the release is queued, since `it` supplies the id; from here
                // on the id can go to another finger.
                fingers_.erase(it);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            int x = 0, y = 0;
            // The mouse state is in window coordinates like the button events, so mouseAt applies
            // here too.
            SDL_GetMouseState(&x, &y);
            // preciseY keeps the fractions a touchpad sends. A flipped direction means the sign is
            // reversed: -1.5 becomes 1.5. A purely sideways scroll has 0 here and queues nothing.
            float notches = event.wheel.preciseY;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) pointers.wheel(mouseAt(x, y), notches);
            return;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat) return;
            if (event.key.keysym.sym == SDLK_SPACE) requests.keys.push_back(Key::Space);
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                requests.keys.push_back(Key::Escape);
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                requests.keys.push_back(Key::Enter);
            return;
        default:
            return;
    }
}

// --- the window ------------------------------------------------------------------------------

std::unique_ptr<Window> Window::open(const std::string& title,
                                     const std::optional<std::pair<int, int>>& size,
                                     std::string& error) {
    // Portrait first, but a turned phone or tablet turns the game too: the level and the pages
    // fit every shape.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A finger is a finger: no emulated mouse click beside it (the translator ignores one that
    // comes anyway).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    int started = 0;
    {
        // Looking for a display, the system's libraries may print their own lines (Wayland's
        // about a missing runtime folder); what matters is said in the one message below.
        platform::QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    if (fellBackToNoScreen()) {
        error = std::string("no display: none to open a window on (SDL would draw to its '") +
                SDL_GetCurrentVideoDriver() + "' driver, which shows nothing)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Rect usable{0, 0, 540, 960};
    SDL_GetDisplayUsableBounds(0, &usable);
    float height = static_cast<float>(usable.h) * kShareOfDesktopHeight;
    float width = height * kAspect;
    // A desktop narrower than it is tall (a turned monitor) limits the width instead.
    if (width > static_cast<float>(usable.w) * kShareOfDesktopHeight) {
        width = static_cast<float>(usable.w) * kShareOfDesktopHeight;
        height = width / kAspect;
    }
    if (size) {
        width = static_cast<float>(size->first);
        height = static_cast<float>(size->second);
    }
    SDL_Window* window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(width),
        static_cast<int>(height), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {
    // Sizes the translator before the first poll; until then it would map positions as if window
    // and drawable were 1x1.
    updateSizes();
}

Window::~Window() {
    // The renderer goes before the window it draws in, and both before the video system they
    // depend on.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::drawableSize(int& width, int& height) const {
    // If the renderer cannot tell its size, the window's size stands in, which makes the mouse
    // scale 1.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        SDL_GetWindowSize(window_, &width, &height);
}

void Window::updateSizes() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    drawableSize(dw, dh);
    translator_.setSizes({static_cast<float>(ww), static_cast<float>(wh)},
                         {static_cast<float>(dw), static_cast<float>(dh)});
}

void Window::pollEvents(PointerInput& pointers, WindowRequests& requests) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The flag is cleared so that after handle it speaks for this event alone, and the earlier
        // value is merged back below. With a resize followed by a click, the sizes are read once,
        // before the click is mapped, and the caller still sees `resized`.
        const bool wasResized = requests.resized;
        requests.resized = false;
        translator_.handle(event, pointers, requests);
        // Later events of this batch are already in the new size.
        if (requests.resized) updateSizes();
        requests.resized = requests.resized || wasResized;
    }
}

void Window::setDrawingSize(int width, int height) {
    SDL_RenderSetLogicalSize(renderer_, width, height);
}

void Window::present() {
    SDL_RenderPresent(renderer_);
#ifdef __EMSCRIPTEN__
    // The page's timeline gets the moment of the first frame (read by the browser test).
    if (!presented_) EM_ASM({ performance.mark("game-first-frame"); });
#endif
    presented_ = true;
}

}  // namespace eng
