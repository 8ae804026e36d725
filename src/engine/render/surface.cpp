// The software drawing target and PNG screenshots.
#include "engine/render/surface.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/whole_file.h"

namespace eng {
namespace {
// The software renderer's own format: its fast paths draw into it without conversions.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
}  // namespace

// A failed step leaves its reason in error_; without a surface, no renderer is attempted.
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

// The renderer draws into the surface, so it is destroyed first.
SurfaceTarget::~SurfaceTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Positions outside the surface, or a missing surface, read as opaque black.
Color SurfaceTarget::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 1};
    // The pitch counts bytes and may exceed four per pixel of width, so the row is found in bytes
    // before x counts whole pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool savePng(SDL_Surface* picture, const std::string& path, std::string& error) {
    // Encoded in memory, then written as every file is: a full disk leaves the old picture.
    std::string bytes;
    // A custom stream whose callbacks append to bytes. It holds a pointer to that local string, so
    // it must not be used after this function returns.
    SDL_RWops* out = SDL_AllocRW();
    if (!out) {
        error = std::string("cannot encode the picture: ") + SDL_GetError();
        return false;
    }
    out->hidden.unknown.data1 = &bytes;
    out->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    // The stream only grows: any seek leaves the position alone and reports the end.
    out->seek = [](SDL_RWops* rw, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
    };
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(rw->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of objects written, not bytes.
        return count;
    };
    out->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    // The 1 has SDL_image close the stream, which frees it through the close callback, so it is
    // not closed again here.
    const bool encoded = IMG_SavePNG_RW(picture, out, 1) == 0;
    if (!encoded) {
        error = std::string("cannot encode the picture: ") + IMG_GetError();
        return false;
    }
    // An empty message means the file was written.
    error = writeWholeFile(path, bytes);
    return error.empty();
}

// Call it after drawing and before SDL_RenderPresent, as the back buffer's content is not
// dependable afterwards.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error) {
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
    // Reading in the surface's own format lets SDL do any conversion and fill its rows directly.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, kFormat, shot->pixels, shot->pitch) == 0;
    if (!ok) error = std::string("cannot read the drawn frame: ") + SDL_GetError();
    if (ok) ok = savePng(shot, path, error);
    // Reached whether reading or saving failed or not, so the copy is freed on each of these ways
    // out.
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace eng
