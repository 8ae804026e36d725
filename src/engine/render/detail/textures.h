// The picture textures of one renderer: each file is loaded once (IMG_LoadTexture) with linear
// filtering, so scaled and turned pictures stay smooth, and kept until the cache goes. A file that
// cannot be loaded is reported once and then drawn as nothing.
#pragma once

#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class TextureCache {
public:
    // Textures for `renderer`, which must outlive the cache.
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture file; nullptr (after one message) when it cannot be loaded.
    SDL_Texture* get(const std::string& file);
    // How many files have been asked for, loaded or not.
    size_t size() const { return textures_.size(); }

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace eng
