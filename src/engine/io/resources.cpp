#include "engine/io/resources.h"

#include <filesystem>

#include "engine/platform/services.h"

namespace eng {

Resources::Resources(std::vector<std::string> folders) : folders_(std::move(folders)) {}

void Resources::addFolderFirst(const std::string& folder) {
    folders_.insert(folders_.begin(), folder);
    cache_.clear();
}

std::string Resources::locate(const std::string& path, const std::string& extension) const {
    // Resource paths are relative names; anything that could climb out of an asset folder is
    // not a resource.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) return {};
    for (const auto& folder : folders_) {
        std::filesystem::path file = std::filesystem::path(folder) / (path + extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

std::string defaultAssetFolder() {
    const std::string program = platform::programFolder();
    if (!program.empty()) {
        std::filesystem::path beside = std::filesystem::path(program) / "assets";
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside / "build.json", ec)) return beside.string();
    }
    return GAME_SOURCE_ASSETS;
}

}  // namespace eng
