#include "level_tool/files.h"

#include <algorithm>

#include "engine/base/whole_file.h"
#include "level_tool/json.h"
#include "level_tool/scene.h"

namespace levels {

// The build list's scene names by build index.
std::vector<std::string> buildList(const std::string& assets) {
    const std::string file = (std::filesystem::path(assets) / "build.json").string();
    const Json j = readJsonFile(file);
    const Fields top(file, j, "", {"scenes"});
    std::vector<std::string> names;
    const Json& scenes = top.list("scenes");
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string())
            top.fail("scenes[" + std::to_string(i) + "]", "expected a scene name");
        names.push_back(scenes[i].get<std::string>());
    }
    return names;
}

namespace {
// Every object name in a template file, following the templates it holds.
void collectNames(const Json& object, const std::string& assets, const JsonReader& read,
                  std::set<std::string>& names) {
    if (!object.is_object()) return;
    if (object.contains("name") && object["name"].is_string())
        names.insert(object["name"].get<std::string>());
    if (object.contains("template") && object["template"].is_string()) {
        const Json inner =
            read((std::filesystem::path(assets) / (object["template"].get<std::string>() + ".json"))
                     .string());
        for (const Json& o : inner.value("objects", Json::array()))
            collectNames(o, assets, read, names);
    }
    for (const Json& child : object.value("children", Json::array()))
        collectNames(child, assets, read, names);
}
}  // namespace

// The names group names must not take: the tool's own objects and every object of the level base.
std::set<std::string> reservedNames(const std::string& assets, const JsonReader& read) {
    std::set<std::string> names = kToolObjectNames;
    const Json base = read((std::filesystem::path(assets) / "Prefabs/LevelBase.json").string());
    for (const Json& o : base.value("objects", Json::array())) collectNames(o, assets, read, names);
    return names;
}

// N of a file named "LevelN.json" (N from 1, without leading zeros), else 0. Read by hand:
// std::regex draws a false "maybe uninitialized" from GCC 12 in the checked builds.
int levelNumberOf(const std::string& name) {
    const std::string head = "Level", tail = ".json";
    if (name.size() <= head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return 0;
    const std::string digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    constexpr size_t kMostDigits = 9;  // every such number fits an int
    if (digits.size() > kMostDigits || digits[0] == '0') return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    return std::stoi(digits);
}

// The LevelN.json files of a folder, by number; a missing folder is a DescriptionError.
std::vector<LevelEntry> descriptionFiles(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw DescriptionError(folder, "no such folder of level descriptions" +
                                           (ec ? " (" + ec.message() + ")" : std::string()));
    std::vector<LevelEntry> out;
    for (auto it = std::filesystem::directory_iterator(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (const int number = levelNumberOf(it->path().filename().string()))
            out.push_back({number, it->path()});
    if (ec) throw DescriptionError(folder, "cannot list the folder: " + ec.message());
    std::sort(out.begin(), out.end(),
              [](const LevelEntry& a, const LevelEntry& b) { return a.number < b.number; });
    return out;
}

std::string fileText(const std::filesystem::path& file) {
    std::string text;
    eng::readWholeFile(file.string(), eng::kMostDataFileBytes, "a level tool's file", text);
    return text;
}

LevelContext levelContext(const std::string& descriptions, const std::string& assets) {
    return {assets, buildList(assets), reservedNames(assets),
            readPalette((std::filesystem::path(descriptions) / "palette.json").string(), assets),
            (std::filesystem::path(assets) / "build.json").string()};
}

// The scene text a read description makes for level `number`.
std::string sceneText(const Description& d, int number, const LevelContext& c) {
    const std::string name = "Level" + std::to_string(number);
    const auto at = std::find(c.build.begin(), c.build.end(), name);
    if (at == c.build.end())
        throw DescriptionError(d.file,
                               "the build list " + c.buildFile + " has no scene '" + name + "'");
    return formatted(sceneOf(d, c.palette, name, static_cast<int>(at - c.build.begin())));
}

// Where the scene of level `number` is written.
std::filesystem::path scenePath(const std::string& scenes, int number) {
    return std::filesystem::path(scenes) / ("Level" + std::to_string(number) + ".json");
}

}  // namespace levels
