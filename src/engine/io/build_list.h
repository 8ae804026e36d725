// The build list: every scene's name in build order (assets/build.json, {"scenes": [...]}).
// A scene's build index is its position; its file is Scenes/<name>.json under the asset folders.
#pragma once

#include <string>
#include <vector>

namespace eng {

class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::vector<std::string> names) : names_(std::move(names)) {}
    // Reads the list from a file; raises LoadError on a broken file.
    static BuildList fromFile(const std::string& file);

    // The build index of a scene, or -1 when it is not listed.
    int indexOf(const std::string& name) const;
    // The name at a build index, or an empty string.
    std::string nameAt(int index) const;
    size_t size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
};

}  // namespace eng
