// The level tool: reads the level descriptions (tools/levels/LevelN.json, with the look from
// tools/levels/palette.json) and writes the level scenes (assets/Scenes/LevelN.json); with
// --check it writes nothing and names the scenes that are not what their description gives.
//
//   make_levels [--check] [--in tools/levels] [--out assets/Scenes] [--assets DIR]
//
// --assets is the asset folder whose build.json gives the build indices, whose LevelBase
// template names the objects groups must not shadow, and under which sprites must exist
// (default: the parent of --out). Exit status: 0 done (or up to date), 1 stale scenes,
// 2 a bad argument or a bad file (one message naming the file and the key).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "level_description.h"
#include "level_json.h"
#include "level_layout.h"
#include "level_palette.h"
#include "level_scene.h"

namespace fs = std::filesystem;
using namespace levels;

namespace {

struct Args {
    bool check = false;
    std::string in = "tools/levels";
    std::string out = "assets/Scenes";
    std::string assets;  // empty: the parent of `out`
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Args parseArgs(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw UsageError(arg + " needs a folder");
            return argv[++i];
        };
        if (arg == "--check") a.check = true;
        else if (arg == "--in") a.in = value();
        else if (arg == "--out") a.out = value();
        else if (arg == "--assets") a.assets = value();
        else throw UsageError("unknown argument '" + arg + "' (usage: make_levels [--check] [--in DIR] [--out DIR] [--assets DIR])");
    }
    if (a.assets.empty()) {
        const fs::path parent = fs::path(a.out).parent_path();
        a.assets = parent.empty() ? "." : parent.string();
    }
    return a;
}

// The build list's scene names by build index.
std::vector<std::string> buildList(const std::string& assets) {
    const std::string file = (fs::path(assets) / "build.json").string();
    const Json j = readJsonFile(file);
    const Fields top(file, j, "", {"scenes"});
    std::vector<std::string> names;
    const Json& scenes = top.list("scenes");
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string()) top.fail("scenes[" + std::to_string(i) + "]", "expected a scene name");
        names.push_back(scenes[i].get<std::string>());
    }
    return names;
}

// Every object name in a template file, following the templates it holds.
void collectNames(const Json& object, const std::string& assets, std::set<std::string>& names) {
    if (!object.is_object()) return;
    if (object.contains("name") && object["name"].is_string()) names.insert(object["name"].get<std::string>());
    if (object.contains("template") && object["template"].is_string()) {
        const Json inner = readJsonFile((fs::path(assets) / (object["template"].get<std::string>() + ".json")).string());
        for (const Json& o : inner.value("objects", Json::array())) collectNames(o, assets, names);
    }
    for (const Json& child : object.value("children", Json::array())) collectNames(child, assets, names);
}

std::set<std::string> reservedNames(const std::string& assets) {
    std::set<std::string> names = kToolObjectNames;
    const Json base = readJsonFile((fs::path(assets) / "Prefabs/LevelBase.json").string());
    for (const Json& o : base.value("objects", Json::array())) collectNames(o, assets, names);
    return names;
}

struct Level {
    int number;
    fs::path description;
};

// LevelN.json files of the folder, by number.
std::vector<Level> descriptions(const std::string& folder) {
    if (!fs::is_directory(folder)) throw UsageError("no folder " + folder);
    static const std::regex pattern("Level([1-9][0-9]*)\\.json");
    std::vector<Level> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, m, pattern)) out.push_back({std::stoi(m[1]), entry.path()});
    }
    std::sort(out.begin(), out.end(), [](const Level& a, const Level& b) { return a.number < b.number; });
    return out;
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The scene text of one level.
std::string sceneText(const Level& level, const Description& d, const Palette& palette,
                      const std::vector<std::string>& build, const std::string& buildFile) {
    const std::string file = level.description.string();
    const std::string name = "Level" + std::to_string(level.number);
    const auto at = std::find(build.begin(), build.end(), name);
    if (at == build.end()) throw DescriptionError(file, "the build list " + buildFile + " has no scene '" + name + "'");
    return layout(sceneOf(d, palette, name, static_cast<int>(at - build.begin())));
}

int run(const Args& a) {
    const std::vector<std::string> build = buildList(a.assets);
    const std::set<std::string> reserved = reservedNames(a.assets);
    const Palette palette = readPalette((fs::path(a.in) / "palette.json").string(), a.assets);
    const std::string buildFile = (fs::path(a.assets) / "build.json").string();
    std::vector<std::string> stale;
    int written = 0;
    const auto levels = descriptions(a.in);
    std::map<std::string, std::string> layouts;  // normalized layout -> the file that has it
    for (const Level& level : levels) {
        const Description d = readDescription(level.description.string(), reserved);
        const auto [first, fresh] = layouts.emplace(normalizedLayout(d), d.file);
        if (!fresh)
            throw DescriptionError(d.file, "the layout is that of " + first->second +
                                               " (group names, key order and a turn of the whole level do not make "
                                               "a new one)");
        const std::string text = sceneText(level, d, palette, build, buildFile);
        const fs::path target = fs::path(a.out) / ("Level" + std::to_string(level.number) + ".json");
        const bool current = fs::exists(target) && fileText(target) == text;
        if (a.check) {
            if (!current) stale.push_back(target.string());
            continue;
        }
        if (current) continue;
        fs::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
        ++written;
    }
    for (const std::string& s : stale)
        std::cerr << "make_levels: stale: " << s << " (its description changed; run make_levels)\n";
    if (!a.check) std::cout << "make_levels: " << levels.size() << " levels, " << written << " scenes written\n";
    return stale.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(parseArgs(argc, argv));
    } catch (const std::exception& e) {
        std::cerr << "make_levels: " << e.what() << "\n";
        return 2;
    }
}
