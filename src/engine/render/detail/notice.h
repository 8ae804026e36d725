// A message drawn over the whole frame for a while: what a player sees when the game met a broken
// file and went on (the same line goes to standard error). A dark band across the bottom of the
// screen with the message in white, wrapped to the screen's width.
#pragma once

#include <string>

struct SDL_Renderer;

namespace eng {

class TextCache;

class Notice {
public:
    // Shows `text` in the font file `fontFile` for `seconds` of real time, replacing any other.
    void show(const std::string& text, const std::string& fontFile, double seconds);
    // Whether a message is up.
    bool showing() const { return remaining_ > 0; }
    // Draws the message over what `renderer` holds, on a screen of `width` by `height` pixels,
    // and counts `elapsed` real seconds off its time.
    void draw(SDL_Renderer* renderer, TextCache& texts, int width, int height, double elapsed);

private:
    std::string text_, fontFile_;
    double remaining_ = 0;
};

}  // namespace eng
