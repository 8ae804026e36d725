/*
 * Loads the stored daily levels into one shared resource, ready for building scenes. The file is
 * parsed first, then each level is expanded into a description checked against the level base's
 * object names, and the palette is resolved last.
 */
#include "daily/daily_year.h"

#include "described/level_look.h"
#include "engine/base/load_error.h"

namespace eng {

std::shared_ptr<DailyYear> ResourceKind<DailyYear>::load(const std::string& file,
                                                         const std::string&, Resources& resources) {
    try {
        auto year = std::make_shared<DailyYear>();
        year->file = file;
        year->stored = levels::readDailyLevels(file, engineJsonReader("daily levels")(file));
        // Group names must stay clear of the level base's objects, as the tool checked.
        const std::set<std::string> reserved =
            levelBaseNames(resources, file + ": the daily levels");
        // Descriptions are added in the order of stored.levels, so an index from stored.indexOf
        // serves both lists.
        for (size_t i = 0; i < year->stored.levels.size(); ++i)
            year->descriptions.push_back(levels::dailyDescription(file, year->stored, i, reserved));
        year->palette =
            paletteThroughResources(resources, file + " (palette)", year->stored.palette);
        return year;
    } catch (const levels::DescriptionError& e) {
        throw LoadError(e.what());
    }
}

}  // namespace eng
