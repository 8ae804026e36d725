// The world's still part, drawn once: batches that come first in drawing order and stayed as they
// were since the last frame (the backdrop, the outer ring, rings that do not turn) are drawn into
// a picture of the whole screen, which later frames copy instead of drawing them again, as long
// as they stay the same. A software renderer pays for every pixel of every picture it blends;
// a copy without blending is the cheapest way to put a full screen of them back, and worth it
// once they cover more than a screen.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/math.h"
#include "engine/graphics/draw_geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class GeometryQueue;
class TextureCache;

class StillLayers {
public:
    explicit StillLayers(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StillLayers();
    StillLayers(const StillLayers&) = delete;
    StillLayers& operator=(const StillLayers&) = delete;

    // Draws the background and then `batches` through `toPixels` into a screen of `width` by
    // `height`, the still ones from the kept picture where it can; keeps `batches` for the next
    // frame's comparison.
    void draw(std::vector<DrawBatch>& batches, const Affine2& toPixels, Color background, int width,
              int height, TextureCache& textures, GeometryQueue& queue);
    // Batches the kept picture holds (0: none), for tests.
    size_t keptBatches() const { return kept_; }

private:
    void clear(Color background);
    bool makePicture(int width, int height);

    SDL_Renderer* renderer_;
    SDL_Texture* picture_ = nullptr;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    size_t kept_ = 0;              // batches drawn into the picture
    std::vector<DrawBatch> last_;  // the last frame's batches
    Affine2 lastToPixels_;
    Color lastBackground_;
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace eng
