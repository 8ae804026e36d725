// Drawing without a display: a software renderer on a memory surface (SDL_CreateSoftwareRenderer),
// for screenshots of headless runs, tests and benchmarks. Also saving what any renderer shows as a
// PNG file, so a window's screenshots come out the same way.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

// What a screenshot costs: the frame drawn, its pixels read back and their PNG rows take about
// this many bytes a pixel at their peak.
constexpr long long kScreenshotBytesPerPixel = 12;
// The most pixels a screenshot may have (4096x4096): it then takes about 200 MB to draw.
constexpr long long kMostScreenshotPixels = 4096LL * 4096;

class SurfaceTarget {
public:
    // A surface of `width` by `height` pixels and its renderer; ok() tells whether both were made.
    SurfaceTarget(int width, int height);
    ~SurfaceTarget();
    SurfaceTarget(const SurfaceTarget&) = delete;
    SurfaceTarget& operator=(const SurfaceTarget&) = delete;

    // Whether the surface and its renderer were made.
    bool ok() const { return renderer_ != nullptr; }
    // Why it is not ok.
    const std::string& error() const { return error_; }
    // The software renderer drawing into the surface.
    SDL_Renderer* renderer() const { return renderer_; }
    // The pixels drawn.
    SDL_Surface* surface() const { return surface_; }
    // The colour of one pixel (0 to 1 channels); black outside the surface.
    Color pixel(int x, int y) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

// Writes what `renderer` has drawn (before it is presented) to a PNG file. Returns false and sets
// `error` when the pixels cannot be read or the file cannot be written (the old file then stays).
bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& error);

// Writes a picture to a PNG file, as every file is written (engine/base/whole_file.h). Returns
// false and sets `error` when it cannot be encoded or written.
bool savePng(SDL_Surface* picture, const std::string& path, std::string& error);

}  // namespace eng
