// Fonts and rendered strings for one renderer. A string is rendered anti-aliased
// (TTF_RenderUTF8_Blended) in white once per font, pixel size, wrap width and alignment, and
// kept while it is drawn; its colour is applied when it is drawn, so fades and colour changes
// need no new rendering. Strings not drawn for a while are dropped.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/ui/text.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

// A rendered string: a texture with white letters on transparent pixels.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    int lastUsed = 0;           // the cache's frame count when it was last asked for
};

class TextCache {
public:
    // Strings for `renderer`, which must outlive the cache.
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The font file at a size in pixels, opened once; nullptr (after one message) when it fails.
    TTF_Font* font(const std::string& file, int pixelSize);
    // The string rendered in the font, wrapped at `wrapWidth` pixels (0: only at line breaks),
    // its lines aligned as asked; nullptr for an empty string or one the font cannot render.
    const TextTexture* get(const std::string& text, const std::string& fontFile, int pixelSize,
                           int wrapWidth, TextAlignment alignment);
    // Ends a drawn frame: drops strings not asked for in the last `kKeepFrames` frames.
    void endFrame();
    // How many rendered strings are kept.
    size_t size() const { return texts_.size(); }

    // Frames a string stays after it was last drawn (a blinking label is not rendered anew).
    static constexpr int kKeepFrames = 60;

private:
    using FontKey = std::pair<std::string, int>;
    using TextKey = std::tuple<std::string, std::string, int, int, TextAlignment>;

    SDL_Renderer* renderer_;
    std::map<FontKey, TTF_Font*> fonts_;
    std::map<TextKey, TextTexture> texts_;
    int frame_ = 0;
    bool ready_ = false;  // TTF_Init succeeded
};

}  // namespace eng
