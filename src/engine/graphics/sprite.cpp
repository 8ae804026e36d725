// Sprite loading: a picture's size from its PNG header, which is checked (signature, header chunk
// and its checksum, a size and kind PNG allows, at most 8192 pixels a side) so that what is no
// picture, or one no phone would draw, fails when the scene loads, with its name. The picture
// itself is decoded only where it is drawn: a headless run or a tool never pays for it.
#include "engine/graphics/sprite.h"

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <fstream>

#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"

namespace eng {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A side longer than any texture a phone draws; a few bytes of a file can claim a picture of
// gigabytes, which drawing would try to decode.
constexpr uint32_t kLongestSide = 8192;
constexpr size_t kHeaderBytes = 33;  // signature, then the IHDR chunk: length, type, 13 bytes, CRC

uint32_t bigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// PNG's CRC-32 of `n` bytes.
uint32_t crc32(const unsigned char* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// What is wrong with the PNG header `h` (`read` bytes of it were there), or an empty string.
std::string headerProblem(const unsigned char (&h)[kHeaderBytes], size_t read) {
    const std::string notPng = "not a PNG picture: ";
    if (read < kHeaderBytes) return notPng + "too short for a PNG header";
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (h[i] != kSignature[i]) return notPng + "no PNG signature";
    if (bigEndian(h + 8) != 13 || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R')
        return notPng + "no PNG header chunk first";
    const uint32_t w = bigEndian(h + 16), hgt = bigEndian(h + 20);
    if (w > kLongestSide || hgt > kLongestSide)
        return "a picture of " + std::to_string(w) + " by " + std::to_string(hgt) +
               " pixels (at most " + std::to_string(kLongestSide) + " a side)";
    if (crc32(h + 12, 17) != bigEndian(h + 29)) return notPng + "its header is damaged (checksum)";
    if (w == 0 || hgt == 0) return notPng + "no valid size in its header";
    const int depth = h[24], kind = h[25];
    const bool depthFits =
        (kind == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)) ||
        (kind == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8)) ||
        ((kind == 2 || kind == 4 || kind == 6) && (depth == 8 || depth == 16));
    if (!depthFits || h[26] != 0 || h[27] != 0 || h[28] > 1)
        return notPng + "an unknown kind of PNG in its header";
    return {};
}

}  // namespace

std::shared_ptr<Sprite> ResourceKind<Sprite>::load(const std::string& file, const std::string& path,
                                                   Resources&) {
    if (const std::string problem = regularFileProblem(file); !problem.empty())
        throw LoadError(file + ": " + problem);
    std::ifstream in(file, std::ios::binary);
    unsigned char header[kHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const std::string problem =
        headerProblem(header, in ? sizeof header : static_cast<size_t>(in.gcount()));
    if (!problem.empty()) throw LoadError(file + ": " + problem);
    auto sprite = std::make_shared<Sprite>();
    sprite->path = path;
    sprite->file = file;
    sprite->width = static_cast<int>(bigEndian(header + 16));
    sprite->height = static_cast<int>(bigEndian(header + 20));
    return sprite;
}

void decodeWholePicture(const std::string& file) {
    if (const std::string problem = regularFileProblem(file); !problem.empty())
        throw LoadError(file + ": " + problem);
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface) throw LoadError(file + ": not a readable PNG picture: " + IMG_GetError());
    SDL_FreeSurface(surface);
}

}  // namespace eng
