// The values the game keeps in the preference store, and the range of each: the sound switches
// "Eff" and "Music" (0 on, 1 off), a level's "<n>Done" and "<n>Unlocked" (0 or 1), and
// "LastLevelNumber" (0, none won yet, to the last level). The store reads every saved value into
// its range, so a hand-edited or damaged file can never hand the game a value it was not made for.
#pragma once

#include <optional>
#include <string>

#include "engine/io/prefs.h"

namespace game {

// Whether `key` is a level's "<n>Done" or "<n>Unlocked".
bool isLevelKey(const std::string& key);

// The range of a key the game keeps, or nothing for a key it does not know.
std::optional<eng::ValueRange> savedValueRange(const std::string& key);

}  // namespace game
