// The reference scene, shared by the benchmarks: rings of 24 ball triggers (the second and fifth
// of every six turning at +30 and -30 degrees per second), a closed loop of walls on each ring
// re-placed every frame from its two balls, and bullets flying out from a centre and put back
// there (a teleport) past their reach, each finding its nearest ball every frame.
#pragma once

#include "engine/base/math.h"
#include "engine/core/engine.h"

namespace refscene {

// Registers the game's types and the reference scene's own (once).
void registerTypes();

// Six rings (radii 3 to 10.5) by default; more rings go on outwards 1.5 units apart.
void buildRings(eng::Engine& e, int rings = 6);

// `count` bullets fanned out round `centre`, bullet i starting 0.8 i units out, put back at the
// centre past `reach`; they look for the nearest object tagged `nearestTag` every frame (an
// empty tag: they look for nothing).
void buildBullets(eng::Engine& e, int count = 15, eng::Vec2 centre = {}, float reach = 12,
                  const char* nearestTag = "Ball");

// Trigger contacts the bullets have begun since the last reset (with balls and walls, or with
// anything tagged in the scene they fly through).
long& contacts();

}  // namespace refscene
