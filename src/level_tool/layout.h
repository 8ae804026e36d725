// What a level looks like to the player, as one comparable text: every group's kind, motion and
// pieces as they stand at the start, so two descriptions that build the same level (other group
// names, key order, list order, a ring's string written from another place, a startAngle 360
// degrees on, or the whole level turned about its centre) give the same text.
#pragma once

#include <string>

#include "level_tool/description.h"

namespace levels {

// The layout text of a description, the whole level turned so that one of its balls lies on the +x
// axis: the ball where the ring of marks reads first (each ball marked by what it sees from its own
// place, the marks in angular order with the gaps between them), so any turn of the level picks
// the same ball.
std::string normalizedLayout(const Description& d);

}  // namespace levels
