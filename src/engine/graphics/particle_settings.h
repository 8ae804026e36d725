// What a particle system does, as plain data; scene files set it field by field (the names
// below are the ParticleSystem's scene-file fields):
//   duration      seconds of one emission cycle (default 5, above 0)
//   looping       start the next cycle at the end of one (default true)
//   rate          particles per second while emitting (default 10)
//   bursts        [{"time": t, "count": n}, ...]: n particles at t seconds into each cycle
//   shape         "point" (default; all directions), "circle" (from within `radius`, or on its
//                 rim with `emitFromEdge`, moving outward from the centre) or "box" (from
//                 anywhere inside `boxSize` [w, h(, d)] centred on the object, moving along the
//                 object's up axis away from the box's middle line: up from its upper half,
//                 down from its lower half, so a thin box laid along a wall throws debris off
//                 both faces; d is kept for files but the drawing is flat)
//   radius, emitFromEdge, boxSize   the shape's size, in the object's local units (default 1,
//                 false, [1, 1, 1]); the shape moves, turns and scales with the object
//   lifetime, speed, size   a number or a range [min, max] picked at random per particle
//                 (defaults 5, 5, 1; lifetime above 0, size at least 0)
//   startColor, startColor2  each particle starts at a random colour between the two
//                 (default white; startColor2 absent: exactly startColor)
//   sizeOverLife  [start, end]: multipliers of the size at birth and at death (default [1, 1])
//   endColor      multiplier of the colour at death, from white at birth (default white;
//                 [1, 1, 1, 0] fades out)
//   gravity       multiplier of (0, -9.81) world units per second squared (default 0)
//   simulationSpace  "world" (default; particles stay where they were emitted when the object
//                 moves) or "local" (they move with the object)
//   playOnAwake   start playing when the object wakes (default true)
//   maxParticles  cap on live particles; emission beyond it is dropped (default 1000)
//   stopAction    "none" (default) or "destroy": once finished and its last particle has died,
//                 the system's object is removed
//   material, sortingLayer, sortingOrder   how and where the particles are drawn
#pragma once

#include <optional>
#include <vector>

#include "engine/base/math.h"

namespace eng {

enum class EmitterShape { Point, Circle, Box };
enum class SimulationSpace { World, Local };
enum class StopAction { None, Destroy };

// A value picked at random between min and max, both included.
struct FloatRange {
    float min = 0, max = 0;
    constexpr bool operator==(const FloatRange&) const = default;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 0;
    constexpr bool operator==(const ParticleBurst&) const = default;
};

struct ParticleSettings {
    float duration = 5;
    bool looping = true;
    float rate = 10;
    std::vector<ParticleBurst> bursts;
    EmitterShape shape = EmitterShape::Point;
    float radius = 1;
    bool emitFromEdge = false;
    Vec3 boxSize{1, 1, 1};
    FloatRange lifetime{5, 5}, speed{5, 5}, size{1, 1};
    Color startColor{};
    std::optional<Color> startColor2;  // absent: every particle starts at startColor
    Vec2 sizeOverLife{1, 1};
    Color endColor{};
    float gravity = 0;
    SimulationSpace space = SimulationSpace::World;
    bool playOnAwake = true;
    int maxParticles = 1000;
    StopAction stopAction = StopAction::None;
};

}  // namespace eng
