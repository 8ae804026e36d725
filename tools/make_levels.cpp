// The level tool: reads the level descriptions (tools/levels/LevelN.json, with the look from
// tools/levels/palette.json) and writes the level scenes (assets/Scenes/LevelN.json); with
// --check it writes nothing and names the scenes that are not what their description gives, and
// the descriptions whose winning plan (stored by level_bot) was proven on an earlier version.
// Either way a level whose walls would not stand out from its backdrop (below the palette's
// contrast, 3 to 1) stops it with a message naming the level, the group and the ratio.
//
//   make_levels [--check] [--in tools/levels] [--out assets/Scenes] [--assets DIR]
//
// --assets is the asset folder whose build.json gives the build indices, whose LevelBase
// template names the objects groups must not shadow, and under which sprites must exist
// (default: the parent of --out). Exit status: 0 done (or up to date), 1 stale scenes or plans,
// 2 a bad argument, a bad file (one message naming the file and the key) or a scene that could not
// be written (the old one then stays whole).
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/guarded_main.h"
#include "engine/base/whole_file.h"
#include "level_tool/contrast.h"
#include "level_tool/files.h"
#include "level_tool/layout.h"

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
        if (arg == "--check")
            a.check = true;
        else if (arg == "--in")
            a.in = value();
        else if (arg == "--out")
            a.out = value();
        else if (arg == "--assets")
            a.assets = value();
        else
            throw UsageError(
                "unknown argument '" + arg +
                "' (usage: make_levels [--check] [--in DIR] [--out DIR] [--assets DIR])");
    }
    if (a.assets.empty()) {
        const fs::path parent = fs::path(a.out).parent_path();
        a.assets = parent.empty() ? "." : parent.string();
    }
    return a;
}

int run(const Args& a) {
    const LevelContext context = levelContext(a.in, a.assets);
    std::vector<std::string> stale, unproven;
    int written = 0;
    const auto levels = descriptionFiles(a.in);
    std::map<std::string, std::string> layouts;  // normalized layout -> the file that has it
    for (const LevelEntry& level : levels) {
        const Description d = readDescription(level.description.string(), context.reserved);
        checkWallContrast(d, context.palette);
        const auto [first, fresh] = layouts.emplace(normalizedLayout(d), d.file);
        if (!fresh)
            throw DescriptionError(
                d.file, "the layout is that of " + first->second +
                            " (group names, key order and a turn of the whole level do not make "
                            "a new one)");
        const std::string text = sceneText(d, level.number, context);
        const fs::path target = scenePath(a.out, level.number);
        if (d.plan && d.plan->proof != d.fingerprint)
            unproven.push_back(level.description.string() +
                               " (the level changed since its plan was proven; run "
                               "level_bot --level " +
                               std::to_string(level.number) + " --write)");
        std::error_code ec;
        const bool current = fs::exists(target, ec) && fileText(target) == text;
        if (a.check) {
            if (!current) stale.push_back(target.string());
            continue;
        }
        if (current) continue;
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            throw std::runtime_error("cannot make the folder '" + target.parent_path().string() +
                                     "': " + ec.message());
        // A full disk leaves the scene as it was, never empty or cut short.
        if (const std::string error = eng::writeWholeFile(target.string(), text); !error.empty())
            throw std::runtime_error(error);
        ++written;
    }
    for (const std::string& s : stale)
        std::cerr << "make_levels: stale: " << s << " (its description changed; run make_levels)\n";
    for (const std::string& s : unproven) std::cerr << "make_levels: stale plan: " << s << "\n";
    if (!a.check)
        std::cout << "make_levels: " << levels.size() << " levels, " << written
                  << " scenes written\n";
    return stale.empty() && (unproven.empty() || !a.check) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return eng::runGuarded("make_levels", [&] { return run(parseArgs(argc, argv)); });
}
