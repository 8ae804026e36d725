// One drawn frame: background, world, interface.
#include "engine/render/render_system.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/graphics/camera.h"
#include "engine/render/world.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine, SDL_Renderer* renderer)
    : engine_(engine),
      renderer_(renderer),
      textures_(renderer),
      texts_(renderer),
      queue_(renderer),
      interface_(engine, textures_, texts_) {}

void RenderSystem::draw() {
    const int callsBefore = queue_.drawCalls();
    const Camera* camera = mainCamera(engine_);
    // The screen shows no transparency, whatever the camera's alpha.
    const SDL_Color background = toSdlColor(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);

    if (camera && camera->orthographicSize > 0) {
        const Vec2 screen{static_cast<float>(engine_.screenWidth()),
                          static_cast<float>(engine_.screenHeight())};
        collectWorldBatches(engine_, batches_);
        queueWorldBatches(batches_, worldToPixels(*camera, screen), textures_, queue_);
    }
    interface_.queue(queue_);
    queue_.flush();
    notice_.draw(renderer_, texts_, engine_.screenWidth(), engine_.screenHeight(), engine_.unscaledDeltaTime());
    texts_.endFrame();
    lastDrawCalls_ = queue_.drawCalls() - callsBefore;
    ++framesDrawn_;
}

void RenderSystem::showNotice(const std::string& text, const std::string& font, double seconds) {
    notice_.show(text, engine_.resources().locate(font, ".ttf"), seconds);
}

}  // namespace eng
