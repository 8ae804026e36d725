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
    // Found from the program's own place, never from where it was built, so that an unpacked
    // package runs wherever it lies: beside the program in a build tree (and in the browser,
    // whose packed files sit under /assets), in ../share/<game>/ when installed.
    const std::filesystem::path program = platform::programFolder();
    const std::filesystem::path beside = program / "assets";
    for (const std::filesystem::path& folder :
         {beside, program / ".." / "share" / GAME_DATA_NAME}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / "build.json", ec))
            return folder.lexically_normal().string();
    }
    // Neither: the build list's message names the first place looked at.
    return beside.string();
}

}  // namespace eng
