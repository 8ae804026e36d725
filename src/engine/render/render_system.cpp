// One drawn frame: background, world, interface.
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/draw_geometry.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/detail/interface.h"
#include "engine/render/detail/notice.h"
#include "engine/render/detail/still_layers.h"
#include "engine/render/detail/textures.h"
#include "engine/render/geometry.h"
#include "engine/render/text.h"
#include "engine/render/world.h"

namespace eng {

// Draws a frame in layers: the world's batches, the interface with the Overlay layer at its slot,
// then the notice. draw collects the world batches, splits off the Overlay ones and gives the rest
// to the still layers, which also fill the background. World and interface share one queue, so the
// order of queueing decides what covers what. The caches in Parts live on between frames.
struct RenderSystem::Parts {
    Parts(Engine& engine, SDL_Renderer* renderer)
        : textures(renderer),
          texts(renderer),
          queue(renderer),
          still(renderer),
          interface(engine, textures, texts) {}
    TextureCache textures;
    TextCache texts;
    GeometryQueue queue;
    StillLayers still;
    // Declared after the caches it is given, since members are constructed in order of declaration
    // and destroyed in reverse.
    InterfaceDrawer interface;
    std::vector<DrawBatch> batches;
    std::vector<DrawBatch> overlay;  // the world's Overlay layer of this frame
    Notice notice;
};

RenderSystem::RenderSystem(Engine& engine, SDL_Renderer* renderer)
    : engine_(engine), renderer_(renderer), parts_(std::make_unique<Parts>(engine, renderer)) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::draw() {
    Parts& p = *parts_;
    // The queue's count is never reset, so the frame's share is the difference.
    const int callsBefore = p.queue.drawCalls();
    const Camera* camera = mainCamera(engine_);
    const Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    const Vec2 screen{static_cast<float>(engine_.screenWidth()),
                      static_cast<float>(engine_.screenHeight())};
    if (camera && camera->orthographicSize > 0) {
        collectWorldBatches(engine_, p.batches);
    } else {
        // Last frame's batches may still be here, because still.draw swaps its kept list into this
        // vector.
        p.batches.clear();
    }
    // The Overlay layer sorts last: it leaves the world's batches and waits for its place.
    const auto firstOverlay = std::find_if(
        p.batches.begin(), p.batches.end(),
        [](const DrawBatch& b) { return b.layer == static_cast<int>(SortingLayer::Overlay); });
    // Moved out before still.draw, which compares and keeps only what remains in p.batches.
    p.overlay.assign(std::make_move_iterator(firstOverlay),
                     std::make_move_iterator(p.batches.end()));
    p.batches.erase(firstOverlay, p.batches.end());
    const Affine2 toPixels = camera ? worldToPixels(*camera, screen) : Affine2{};
    p.still.draw(p.batches, toPixels, background, engine_.screenWidth(), engine_.screenHeight(),
                 p.textures, p.queue);
    auto drawOverlay = [&] {
        queueWorldBatches(p.overlay, 0, p.overlay.size(), toPixels, p.textures, p.queue);
    };
    if (p.interface.showsOverlaySlot()) {
        p.interface.queue(p.queue, drawOverlay);
    } else {
        // With no slot showing, the overlay goes between the world and the whole interface.
        drawOverlay();
        p.interface.queue(p.queue);
    }
    // The notice draws straight to the renderer, so queued geometry must go out first or it would
    // cover the band.
    p.queue.flush();
    p.notice.draw(renderer_, p.texts, engine_.screenWidth(), engine_.screenHeight(),
                  engine_.unscaledDeltaTime());
    p.texts.endFrame();
    lastDrawCalls_ = p.queue.drawCalls() - callsBefore;
    ++framesDrawn_;
}

void RenderSystem::showNotice(const std::string& text, const std::string& font, double seconds) {
    // The font is located once here, not on every frame the notice is up.
    parts_->notice.show(text, engine_.resources().locate(font, ".ttf"), seconds);
}

bool RenderSystem::showingNotice() const {
    return parts_->notice.showing();
}

size_t RenderSystem::keptStillBatches() const {
    return parts_->still.keptBatches();
}

}  // namespace eng
