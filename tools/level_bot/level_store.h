// The levels the bot plays: their descriptions (tools/levels), the scenes made from them (which
// must be current, or the bot would prove a level the player never sees), and the plan written
// back into a description.
#pragma once

#include <string>
#include <vector>

#include "level_tool/description.h"
#include "level_tool/files.h"

namespace bot {

struct LevelFolders {
    std::string descriptions = "tools/levels";
    std::string assets = "assets";         // the build list, the level base, the pictures
    std::string scenes = "assets/Scenes";  // the generated scenes; the game loads them from here
    // The folders of the project whose root is `root`.
    static LevelFolders of(const std::string& root);
};

struct LevelFile {
    int number = 0;
    std::string path;
    levels::Json json;  // the description as written
    levels::Description description;
};

// The frames of the plan's taps.
std::vector<int> planFrames(const levels::Plan& plan);
// The frames of the plan the description stores (none without one).
std::vector<int> planFrames(const LevelFile& level);

class LevelStore {
public:
    // Reads the build list, the level base and the palette; raises levels::DescriptionError.
    explicit LevelStore(const LevelFolders& folders);
    // The numbers of the levels that have a description.
    std::vector<int> numbers() const;
    // Reads and checks level `number`'s description and that its scene is current; raises
    // levels::DescriptionError naming the file (a missing description, a stale scene).
    LevelFile read(int number) const;
    // Stores `plan` in the level's description, keeping the rest of it, and makes the level's
    // scene again, which carries the plan.
    void writePlan(const LevelFile& level, const levels::Plan& plan) const;
    const LevelFolders& folders() const { return folders_; }
    // The asset folders a game of these levels searches: the scenes' folder first.
    std::vector<std::string> gameAssets() const;

private:
    LevelFolders folders_;
    levels::LevelContext context_;
};

}  // namespace bot
