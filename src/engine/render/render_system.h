// Drawing at the frame loop's last step: clears to the main camera's background, draws the
// world's batches through that camera (its still first part from a kept picture, see
// still_layers.h), then the interface on top, with the world's Overlay layer at its slot. The same
// system draws into a window's renderer and into a software surface for screenshots and tests;
// showing the result (SDL_RenderPresent) is up to whoever owns the renderer.
#pragma once

#include <memory>
#include <string>

#include "engine/core/system.h"

struct SDL_Renderer;

namespace eng {

class Engine;

class RenderSystem : public System {
public:
    // Draws the engine's scene into `renderer`, which must outlive the system.
    RenderSystem(Engine& engine, SDL_Renderer* renderer);
    ~RenderSystem() override;

    // Frame step 10: draws the whole frame.
    void draw() override;

    // The renderer it draws into.
    SDL_Renderer* renderer() const { return renderer_; }
    // Shows `text` over every frame for `seconds` of real time, in the font at the resource path
    // `font` ("Fonts/Comfortaa-Bold").
    void showNotice(const std::string& text, const std::string& font, double seconds);
    // Whether a notice is up.
    bool showingNotice() const;
    // SDL_RenderGeometry calls of the last frame.
    int lastDrawCalls() const { return lastDrawCalls_; }
    // World batches the last frame copied from the kept picture of its still part.
    size_t keptStillBatches() const;
    // Frames drawn so far.
    int framesDrawn() const { return framesDrawn_; }

private:
    struct Parts;  // the caches, queues and drawers of one renderer (render/detail/)

    Engine& engine_;
    SDL_Renderer* renderer_;
    std::unique_ptr<Parts> parts_;
    int lastDrawCalls_ = 0;
    int framesDrawn_ = 0;
};

}  // namespace eng
