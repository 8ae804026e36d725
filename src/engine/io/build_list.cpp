/*
 * Loads the ordered scene names from a JSON file and translates between a name and its position.
 * Malformed content throws while loading, whereas a failed lookup returns -1 or an empty string.
 */
#include "engine/io/build_list.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/load_error.h"
#include "engine/io/json_file.h"

namespace eng {

BuildList BuildList::fromFile(const std::string& file) {
    const nlohmann::json j = readJsonFile(file, "build list");
    // The order matters: indexing a const JSON object by a missing key is undefined, so contains
    // comes first.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw LoadError(file + ": expected {\"scenes\": [names...]}");
    std::vector<std::string> names;
    for (const auto& n : j["scenes"]) {
        if (!n.is_string())
            throw LoadError(file + ": field 'scenes': every entry must be a string");
        names.push_back(n.get<std::string>());
    }
    return BuildList(std::move(names));
}

// A name listed twice yields its first position.
int BuildList::indexOf(const std::string& name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string BuildList::nameAt(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) return {};
    return names_[index];
}

}  // namespace eng
