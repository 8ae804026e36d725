// One drawn frame: background, world, interface.
#include "engine/render/render_system.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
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
    still_.draw(batches_, camera ? worldToPixels(*camera, screen) : Affine2{}, background,
                engine_.screenWidth(), engine_.screenHeight(), textures_, queue_);
    interface_.queue(queue_);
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
