// Sprite loading through SDL_image. The whole picture is decoded (not just its header) so that a
// damaged file fails when the scene loads, with its name, rather than later when it is drawn.
#include "engine/graphics/sprite.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/base/load_error.h"

namespace eng {
namespace {

// A side longer than any texture a phone draws; a few bytes of a file can claim a picture of
// gigabytes, so the header is read before the picture is decoded.
constexpr uint32_t kLongestSide = 8192;

// What is wrong with the PNG header of `file`, or an empty string.
std::string headerProblem(const std::string& file) {
    unsigned char head[24] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() < static_cast<std::streamsize>(sizeof head) || std::memcmp(head, signature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0)
        return "not a PNG picture";
    auto bigEndian = [&](int at) {
        return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    const uint32_t width = bigEndian(16), height = bigEndian(20);
    if (width > kLongestSide || height > kLongestSide)
        return "a picture of " + std::to_string(width) + " by " + std::to_string(height) + " pixels (at most " +
               std::to_string(kLongestSide) + " a side)";
    return {};
}

}  // namespace

std::shared_ptr<Sprite> ResourceKind<Sprite>::load(const std::string& file, const std::string& path,
                                                   Resources&) {
    if (const std::string problem = headerProblem(file); !problem.empty()) throw LoadError(file + ": " + problem);
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw LoadError(file + ": not a readable PNG picture: " + IMG_GetError());
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = file;
    sprite->width = surface->w;
    sprite->height = surface->h;
    SDL_FreeSurface(surface);
    return sprite;
}

}  // namespace eng
