// A template: a stored scene object tree (a file {"objects": [ONE OBJECT]}), copied into the
// scene by Engine::instantiate.
#pragma once

#include <memory>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/io/resources.h"

namespace eng {

struct Template {
    std::string path;  // resource path, e.g. "Win/WinPatlama"
    std::string file;  // the file it came from
    Json root;         // the root object
};

template <>
struct ResourceKind<Template> {
    static constexpr const char* kind = "template";
    static constexpr const char* extension = ".json";
    // Reads and checks the outer form; the objects are checked when the template is built.
    static std::shared_ptr<Template> load(const std::string& file, const std::string& path,
                                          Resources&);
};

}  // namespace eng
