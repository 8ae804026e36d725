// The bot's pictures: the ramp (per level the finding figure and the execution figure as two
// curves, the joint window below them with the fairness bound, and the level where each mechanic
// first appears) and the
// contact sheet (every level as the player sees it at its start, small, in a grid). Both are
// drawn with the game's own software drawing and font and written as PNG files.
#pragma once

#include <string>
#include <vector>

#include "level_report.h"
#include "level_store.h"
#include "mechanics.h"

namespace bot {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Draws the ramp of `reports` (in level order) into `path`; raises PictureError.
void drawRamp(const std::vector<LevelReport>& reports, const std::vector<MechanicStart>& mechanics,
              const std::string& fontFile, const std::string& path);

// Draws every level of `levels` at `seconds` into a grid of `columns` in `path`, `jobs` levels at
// a time (each in a copy of the process); raises PictureError.
void drawContactSheet(const LevelStore& store, const std::vector<int>& levels,
                      const std::string& fontFile, const std::string& path, int jobs,
                      double seconds = 1.5, int columns = 13);

}  // namespace bot
