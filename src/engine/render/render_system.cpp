// One drawn frame: background, world, interface.
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/render/geometry.h"
#include "engine/render/world.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine, SDL_Renderer* renderer)
    : engine_(engine),
      renderer_(renderer),
      textures_(renderer),
      texts_(renderer),
      queue_(renderer),
      still_(renderer),
      interface_(engine, textures_, texts_) {}

void RenderSystem::draw() {
    const int callsBefore = queue_.drawCalls();
    const Camera* camera = mainCamera(engine_);
    const Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    const Vec2 screen{static_cast<float>(engine_.screenWidth()),
                      static_cast<float>(engine_.screenHeight())};
    if (camera && camera->orthographicSize > 0) {
        collectWorldBatches(engine_, batches_);
    } else {
        batches_.clear();
    }
    // The Overlay layer sorts last: it leaves the world's batches and waits for its place.
    const auto firstOverlay = std::find_if(
        batches_.begin(), batches_.end(),
        [](const DrawBatch& b) { return b.layer == static_cast<int>(SortingLayer::Overlay); });
    overlay_.assign(std::make_move_iterator(firstOverlay), std::make_move_iterator(batches_.end()));
    batches_.erase(firstOverlay, batches_.end());
    const Affine2 toPixels = camera ? worldToPixels(*camera, screen) : Affine2{};
    still_.draw(batches_, toPixels, background, engine_.screenWidth(), engine_.screenHeight(),
                textures_, queue_);
    auto drawOverlay = [&] {
        queueWorldBatches(overlay_, 0, overlay_.size(), toPixels, textures_, queue_);
    };
    if (interface_.showsOverlaySlot()) {
        interface_.queue(queue_, drawOverlay);
    } else {
        drawOverlay();
        interface_.queue(queue_);
    }
    queue_.flush();
    notice_.draw(renderer_, texts_, engine_.screenWidth(), engine_.screenHeight(),
                 engine_.unscaledDeltaTime());
    texts_.endFrame();
    lastDrawCalls_ = queue_.drawCalls() - callsBefore;
    ++framesDrawn_;
}

void RenderSystem::showNotice(const std::string& text, const std::string& font, double seconds) {
    notice_.show(text, engine_.resources().locate(font, ".ttf"), seconds);
}

}  // namespace eng
