/*
 * Maps a preference key to the range its value must keep, testing the fixed names first and then
 * the level keys by their ending. A key that matches neither gets no range.
 */
#include "services/saved_values.h"

#include "progress/results.h"

namespace game {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // Strictly longer, so a bare "Done" with no number in front is no level key.
    return text.size() > tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "<digits><tail>", as the level controller writes its level keys.
bool endsLevelKey(const std::string& key, const std::string& tail) {
    if (!endsWith(key, tail)) return false;
    const std::string number = key.substr(0, key.size() - tail.size());
    return number.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool isLevelKey(const std::string& key) {
    return endsLevelKey(key, "Done") || endsLevelKey(key, "Unlocked");
}

std::optional<eng::ValueRange> savedValueRange(const std::string& key) {
    constexpr eng::ValueRange kSwitch{0, 1};
    if (key == "Eff" || key == "Music") return kSwitch;
    if (key == "LastLevelNumber") return eng::ValueRange{0, progress::kLevelCount};
    if (isLevelKey(key)) return kSwitch;
    return std::nullopt;
}

}  // namespace game
