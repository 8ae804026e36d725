// Drawing the message band with SDL's rectangle fill and the text cache.
#include "engine/render/detail/notice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/render/text.h"

namespace eng {
namespace {
constexpr float kTextShare = 0.024f;   // letter height as a share of the screen's longer side
constexpr float kMarginShare = 0.04f;  // of the screen's width, on each side
}  // namespace

void Notice::show(const std::string& text, const std::string& fontFile, double seconds) {
    text_ = text;
    fontFile_ = fontFile;
    remaining_ = seconds;
}

void Notice::draw(SDL_Renderer* renderer, TextCache& texts, int width, int height, double elapsed) {
    if (remaining_ <= 0) return;
    remaining_ -= elapsed;
    const int pixels =
        std::max(10, static_cast<int>(kTextShare * static_cast<float>(std::max(width, height))));
    const int margin = static_cast<int>(kMarginShare * static_cast<float>(width));
    const TextTexture* text =
        texts.get(text_, fontFile_, pixels, std::max(1, width - 2 * margin), TextAlignment::Left);
    const int textHeight = text ? text->height : pixels;
    SDL_Rect band{0, height - textHeight - 2 * margin, width, textHeight + 2 * margin};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 20, 20, 24, 230);
    SDL_RenderFillRect(renderer, &band);
    if (!text) return;
    SDL_SetTextureColorMod(text->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(text->texture, 255);
    const SDL_Rect at{margin, band.y + margin, text->width, text->height};
    SDL_RenderCopy(renderer, text->texture, nullptr, &at);
}

}  // namespace eng
