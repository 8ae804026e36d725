// A picture resource: a PNG file under an asset folder ("Sprites/Ball" names Sprites/Ball.png)
// and its size in pixels. Drawing makes its textures from the file later; loading only checks
// that the file is a picture SDL_image can read, so it works without any video device.
#pragma once

#include <memory>
#include <string>

#include "engine/io/resources.h"

namespace eng {

struct Sprite {
    std::string path;           // resource path, e.g. "Sprites/Ball"
    std::string file;           // the file it came from
    int width = 0, height = 0;  // pixels
};

template <>
struct ResourceKind<Sprite> {
    static constexpr const char* kind = "sprite";
    static constexpr const char* extension = ".png";
    // Reads the picture once to learn its size; raises LoadError naming the file when it is broken.
    static std::shared_ptr<Sprite> load(const std::string& file, const std::string& path,
                                        Resources&);
};

}  // namespace eng
