// A picture resource: a PNG file under an asset folder ("Sprites/Ball" names Sprites/Ball.png)
// and its size in pixels. Drawing makes its textures from the file later; loading reads and
// checks only its header, so it works without any video device and decodes nothing that is
// never drawn.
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
    // Reads the picture's header for its size; raises LoadError naming the file when it is no
    // PNG picture (a damaged one whose header is whole shows when it is drawn or checked).
    static std::shared_ptr<Sprite> load(const std::string& file, const std::string& path,
                                        Resources&);
};

// Decodes the whole picture, as drawing will; raises LoadError naming the file when it cannot.
void decodeWholePicture(const std::string& file);

}  // namespace eng
