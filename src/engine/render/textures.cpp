// Loading picture files into textures once per renderer.
#include "engine/render/detail/textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace eng {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // Read by SDL when a texture is made; the per-texture mode below covers renderers that
    // were made before the hint.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
}

TextureCache::~TextureCache() {
    for (auto& [file, texture] : textures_)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* TextureCache::get(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    SDL_Texture* texture = IMG_LoadTexture(renderer_, file.c_str());
    if (texture)
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    else
        std::fprintf(stderr, "drawing: cannot load the picture %s: %s\n", file.c_str(),
                     IMG_GetError());
    textures_[file] = texture;
    return texture;
}

}  // namespace eng
