// The committed levels' stored plans as the plan tests meet them: the project's level folders, why
// a level's plan is not proven on it as it stands (empty when it is), and the game of a level.
#pragma once

#include <string>

#include "level_game.h"
#include "level_store.h"
#include "level_tool/description.h"

namespace stored_plans {

// Why `level`'s plan cannot be replayed, naming the file and the command that proves it again;
// empty when its proof matches the level and its taps.
inline std::string unproven(const bot::LevelFile& level) {
    const std::string prove =
        "; run level_bot --level " + std::to_string(level.number) + " --write";
    if (!level.description.plan) return level.path + " holds no plan" + prove;
    if (!levels::planIsCurrent(level.description))
        return level.path + ": the level or its taps changed since its plan was proven" + prove;
    return {};
}

// The game of level `number` as the store's scenes make it.
inline bot::LevelSource sourceOf(const bot::LevelStore& files, int number) {
    bot::LevelSource source;
    source.level = number;
    source.assetFolders = files.gameAssets();
    return source;
}

}  // namespace stored_plans
