// The software drawing target and PNG screenshots.
#include "engine/render/surface.h"

#include <SDL.h>
#include <SDL_image.h>

namespace eng {
namespace {
// The software renderer's own format: its fast paths draw into it without conversions.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

// A failure at either step leaves renderer_ null, which is what ok() tests, and error_ holds SDL's
// reason.
SurfaceTarget::SurfaceTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    if (!surface_) {
        error_ = std::string("cannot make a surface of ") + std::to_string(width) + "x" +
                 std::to_string(height) + ": " + SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = std::string("cannot make a software renderer: ") + SDL_GetError();
}

SurfaceTarget::~SurfaceTarget() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Color SurfaceTarget::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 1};
    // Rows are stepped in bytes, since the pitch may be larger than the width times four; only
    // then is the row read as 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    // The error text is written only on failure, so a caller should go by the returned value.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        error = std::string("cannot read the drawn frame: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
    if (!shot) {
        error = std::string("cannot read the drawn frame: ") + SDL_GetError();
        return false;
    }
    // SDL converts to the surface's format while reading, whatever the renderer uses, and the
    // pitch tells it where each row starts.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, kFormat, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the drawn frame: ") + SDL_GetError();
    // Skipped after a failed read, which keeps that first error and writes no file.
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        ok = false;
        error = std::string("cannot write the screenshot: ") + IMG_GetError();
    }
    // Reached whether or not reading and saving worked; the earlier returns happen before there is
    // a surface to free.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
