// Finding the asset files, telling their kinds apart, and opening each in a session of its own.
#include "app/asset_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/game_types.h"
#include "app/runner.h"
#include "daily/daily_year.h"
#include "engine/anim/animation_set.h"
#include "engine/audio/clip.h"
#include "engine/base/load_error.h"
#include "engine/base/whole_file.h"
#include "engine/graphics/material.h"
#include "engine/graphics/sprite.h"
#include "engine/io/build_list.h"
#include "engine/io/json_file.h"

namespace fs = std::filesystem;

namespace {

// A scene runs this long, with a tap in the middle of the screen once its level would play.
constexpr double kRunSeconds = 1.5;
constexpr double kTapAt = 0.8;

enum class Kind { Scene, Template, Animation, Material, Sound, Picture, BuildList, Daily, Other };

struct AssetFile {
    fs::path file;
    fs::path root;  // the asset folder it lies in
    Kind kind;
};

// The asset folder a file lies in: the nearest folder above it with a build list, else its own
// (a loose scene finds its templates in the asset folders of the command line and the game's).
fs::path rootOf(const fs::path& file) {
    for (fs::path at = file.parent_path(); !at.empty() && at != at.root_path();
         at = at.parent_path())
        if (std::error_code ec; fs::exists(at / "build.json", ec)) return at;
    return file.parent_path();
}

// What a file is, from where it lies in its asset folder and, for loose JSON, from what it holds.
Kind kindOf(const fs::path& file, const fs::path& root) {
    const std::string ending = file.extension().string();
    if (ending == ".wav") return Kind::Sound;
    if (ending == ".png") return Kind::Picture;
    if (ending != ".json") return Kind::Other;
    const fs::path relative = file.lexically_relative(root);
    const std::string top = relative.empty() ? std::string() : relative.begin()->string();
    if (top == "build.json") return Kind::BuildList;
    if (top == "Scenes") return Kind::Scene;
    if (top == "Anims") return Kind::Animation;
    if (top == "Material") return Kind::Material;
    if (top == "Daily") return Kind::Daily;
    // Elsewhere a file says what it is: a template holds exactly one object and no scene keys,
    // a scene any other list of objects; JSON of other tools is not the game's.
    std::string text, error;
    if (!eng::readWholeFile(file.string(), eng::kMostDataFileBytes, "a scene file", text).empty())
        return Kind::Scene;  // its check says why it cannot be read
    const nlohmann::json j = eng::parseJsonText(text, error);
    if (j.is_discarded()) return Kind::Scene;  // its check says where it stops being JSON
    if (j.is_object() && j.contains("states")) return Kind::Animation;
    if (!j.is_object() || !j.contains("objects")) return Kind::Other;
    const bool single = j["objects"].is_array() && j["objects"].size() == 1 &&
                        !j.contains("name") && !j.contains("buildIndex");
    return single ? Kind::Template : Kind::Scene;
}

// Adds the file, or every file below the folder, that the game reads.
void add(const fs::path& path, std::vector<AssetFile>& out) {
    std::error_code ec;
    auto addFile = [&](const fs::path& file) {
        const fs::path root = rootOf(file);
        const Kind kind = kindOf(file, root);
        if (kind != Kind::Other) out.push_back({file, root, kind});
    };
    const fs::path absolute = fs::absolute(path, ec);
    if (!fs::is_directory(path, ec)) {
        addFile(absolute);
        return;
    }
    for (auto it = fs::recursive_directory_iterator(absolute, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) addFile(it->path());
}

// The resource path of a file in its asset folder ("Prefabs/Pieces/Area").
std::string resourcePath(const AssetFile& a) {
    fs::path relative = a.file.lexically_relative(a.root);
    relative.replace_extension();
    return relative.generic_string();
}

struct Outcome {
    enum { Ok, NeedsItsScene, Broken } state = Ok;
    std::string message;
};

// Runs a session on `sceneFile` for a second and a half with one tap; the assets of `root` come
// before the game's own.
Outcome runScene(const std::string& sceneFile, const fs::path& root, const Options& base) {
    Options o;
    o.headless = true;
    o.sceneFile = sceneFile;
    o.assetFolders = base.assetFolders;
    o.assetFolders.insert(o.assetFolders.begin(), root.string());
    o.seconds = kRunSeconds;
    o.lang = base.lang;
    eng::ScriptedTap tap;
    tap.time = kTapAt;
    o.taps.push_back(tap);
    Outcome out;
    try {
        GameSession session(o);
        session.runToEnd();
    } catch (const eng::SceneDependencyError& e) {
        out = {Outcome::NeedsItsScene, e.what()};
    } catch (const std::exception& e) {
        out = {Outcome::Broken, e.what()};
    }
    return out;
}

// Loads one resource of kind R from its asset folder.
template <class R>
Outcome loadOne(const AssetFile& a) {
    eng::Resources resources({a.root.string()});
    try {
        if (!resources.load<R>(resourcePath(a)))
            return {Outcome::Broken, a.file.string() + ": cannot be found"};
    } catch (const std::exception& e) {
        return {Outcome::Broken, e.what()};
    }
    return {};
}

// One file, opened as its kind is opened in play.
Outcome checkOne(const AssetFile& a, const Options& options) {
    // A FIFO would hold the check for ever, a device fill the memory.
    if (const std::string problem = eng::regularFileProblem(a.file.string()); !problem.empty())
        return {Outcome::Broken, a.file.string() + ": " + problem};
    switch (a.kind) {
        case Kind::Scene:
            return runScene(a.file.string(), a.root, options);
        case Kind::Template: {
            // Copied into a scene of its own, as a level copies it.
            std::error_code ec;
            const fs::path scene = fs::temp_directory_path(ec) /
                                   ("game-check-" + std::to_string(::getpid()) + ".json");
            const std::string error = eng::writeWholeFile(
                scene.string(), nlohmann::json{{"name", a.file.stem().string()},
                                               {"objects", {{{"template", resourcePath(a)}}}}}
                                    .dump());
            if (!error.empty()) return {Outcome::Broken, error};
            Outcome out = runScene(scene.string(), a.root, options);
            fs::remove(scene, ec);
            return out;
        }
        case Kind::Animation:
            return loadOne<eng::AnimationSet>(a);
        case Kind::Material:
            return loadOne<eng::Material>(a);
        case Kind::Sound: {
            // Decoded whole, as a device will: the game itself reads only its header.
            std::string error;
            if (!eng::loadWavFile(a.file.string(), error)) return {Outcome::Broken, error};
            return loadOne<eng::AudioClip>(a);
        }
        case Kind::Picture: {
            // Decoded whole, as drawing will: the game itself reads only its header.
            Outcome out = loadOne<eng::Sprite>(a);
            if (out.state != Outcome::Broken) {
                try {
                    eng::decodeWholePicture(a.file.string());
                } catch (const std::exception& e) {
                    out = {Outcome::Broken, e.what()};
                }
            }
            return out;
        }
        case Kind::BuildList:
            try {
                eng::BuildList::fromFile(a.file.string());
            } catch (const std::exception& e) {
                return {Outcome::Broken, e.what()};
            }
            return {};
        case Kind::Daily:
            // Every stored day read and checked, as the daily scene reads them; the level base
            // they are built on may come from the game's own folder.
            try {
                eng::Resources resources({a.root.string(), eng::defaultAssetFolder()});
                resources.load<DailyYear>(resourcePath(a));
            } catch (const std::exception& e) {
                return {Outcome::Broken, e.what()};
            }
            return {};
        case Kind::Other:
            break;
    }
    return {};
}

}  // namespace

int runCheck(const Options& options) {
    registerAllTypes();  // animation events name component types
    std::vector<AssetFile> files;
    if (options.checkPaths.empty()) {
        for (const std::string& folder : options.assetFolders) add(folder, files);
        add(eng::defaultAssetFolder(), files);
    }
    for (const std::string& path : options.checkPaths) add(path, files);
    std::sort(files.begin(), files.end(),
              [](const AssetFile& a, const AssetFile& b) { return a.file < b.file; });
    int broken = 0, needing = 0;
    for (const AssetFile& a : files) {
        const Outcome out = checkOne(a, options);
        std::error_code ec;
        const fs::path near = fs::proximate(a.file, ec);
        const std::string name =
            (near.empty() || near.begin()->string() == ".." ? a.file : near).generic_string();
        if (out.state == Outcome::Broken ||
            (out.state == Outcome::NeedsItsScene && a.kind != Kind::Template)) {
            ++broken;
            std::printf("broken  %s: %s\n", name.c_str(), out.message.c_str());
        } else if (out.state == Outcome::NeedsItsScene) {
            ++needing;
            std::printf("ok      %s (only its scene is missing: %s)\n", name.c_str(),
                        out.message.c_str());
        } else {
            std::printf("ok      %s\n", name.c_str());
        }
    }
    std::printf("checked %zu files: %d broken; %d templates need the scene they are made for\n",
                files.size(), broken, needing);
    return broken == 0 ? 0 : 2;
}
