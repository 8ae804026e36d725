// The level generator: a level description made from a seed. One to three rings and turning
// areas round the launcher, of valid, wall and exploding balls (now and then with holes, glow,
// moons or a time limit), a launcher mode, a colour scheme and a shot or two to spare, all built
// within what the pieces allow (places that do not overlap, groups clear of each other and of the
// outer ring, walls that stand against the scheme's backdrop), so that every description it makes
// passes readDescription and checkWallContrast. Whether a level can be won, fairly and how hard,
// it cannot know: the level bot finds that out by playing it.
#pragma once

#include <cstdint>

#include "level_tool/json.h"
#include "level_tool/palette.h"

namespace levels {

// The description made from `seed` (without a plan), in a scheme of `palette` its walls stand
// against. Whole-number arithmetic only, so a seed gives the same description in every build.
Json generatedLevel(uint64_t seed, const Palette& palette);

// The seed of the `attempt`-th level tried for day number `day` (see calendar.h).
uint64_t levelSeed(long day, int attempt);

}  // namespace levels
