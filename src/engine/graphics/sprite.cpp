// Sprite loading through SDL_image. The whole picture is decoded (not just its header) so that a
// damaged file fails when the scene loads, with its name, rather than later when it is drawn.
#include "engine/graphics/sprite.h"

#include <SDL_image.h>

#include "engine/base/load_error.h"

namespace eng {

std::shared_ptr<Sprite> ResourceKind<Sprite>::load(const std::string& file, const std::string& path,
                                                   Resources&) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw LoadError(file + ": not a readable PNG picture: " + IMG_GetError());
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = file;
    sprite->width = surface->w;
    sprite->height = surface->h;
    SDL_FreeSurface(surface);
    return sprite;
}

}  // namespace eng
