// Opening fonts with SDL2_ttf and rendering strings into textures, cached by what they show.
#include "engine/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace eng {
namespace {
int wrappedAlign(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // TTF_Init counts its callers, so every cache pairs it with one TTF_Quit.
    ready_ = TTF_Init() == 0;
    if (!ready_) std::fprintf(stderr, "drawing: no text: %s\n", TTF_GetError());
}

TextCache::~TextCache() {
    for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::font(const std::string& file, int pixelSize) {
    if (!ready_ || pixelSize <= 0) return nullptr;
    const FontKey key{file, pixelSize};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    // One message per file, not per size.
    const auto sameFile = fonts_.lower_bound({file, 0});
    const bool triedBefore = sameFile != fonts_.end() && sameFile->first.first == file;
    if (!font && !triedBefore)
        std::fprintf(stderr, "drawing: cannot open the font %s: %s\n", file.c_str(),
                     TTF_GetError());
    fonts_[key] = font;
    return font;
}

const TextTexture* TextCache::get(const std::string& text, const std::string& fontFile,
                                  int pixelSize, int wrapWidth, TextAlignment alignment) {
    if (text.empty()) return nullptr;
    TextKey key{text, fontFile, pixelSize, wrapWidth, alignment};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture ? &it->second : nullptr;
    }
    TextTexture entry;
    entry.lastUsed = frame_;
    if (TTF_Font* f = font(fontFile, pixelSize)) {
        const SDL_Color white{255, 255, 255, 255};
        // A line that fits is rendered as tight as its letters; wrapping makes a texture as
        // wide as the box, mostly empty, for SDL_ttf to align the lines in.
        int width = 0, height = 0;
        const bool oneLine =
            text.find('\n') == std::string::npos &&
            (wrapWidth <= 0 ||
             (TTF_SizeUTF8(f, text.c_str(), &width, &height) == 0 && width <= wrapWidth));
        TTF_SetFontWrappedAlign(f, wrappedAlign(alignment));
        SDL_Surface* surface = oneLine
                                   ? TTF_RenderUTF8_Blended(f, text.c_str(), white)
                                   : TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                                    static_cast<Uint32>(wrapWidth));
        if (surface) {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.texture) SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    // A string that failed is remembered too, so it is not tried again every frame.
    auto& stored = texts_.emplace(std::move(key), entry).first->second;
    return stored.texture ? &stored : nullptr;
}

void TextCache::endFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed >= kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace eng
