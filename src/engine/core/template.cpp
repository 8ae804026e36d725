/*
 * Reads a template file and keeps its single root object as JSON; other top-level keys are
 * ignored.
 */
#include "engine/core/template.h"

#include "engine/base/load_error.h"

namespace eng {

std::shared_ptr<Template> ResourceKind<Template>::load(const std::string& file,
                                                       const std::string& path, Resources&) {
    Json json = readJsonFile(file, "template");
    // The order matters: each test makes sure that the next may index into the value.
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array() ||
        json["objects"].size() != 1 || !json["objects"][0].is_object())
        throw LoadError(file + ": a template file holds {\"objects\": [exactly one object]}");
    auto t = std::make_shared<Template>();
    t->path = path;
    t->file = file;
    t->root = json["objects"][0];
    return t;
}

}  // namespace eng
