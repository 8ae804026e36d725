// Shape tests for trigger contacts, on Box2D's distance and time-of-impact routines: whether two
// shapes overlap at given poses, and whether and when they first touch while moving between two
// poses in one step. Overlap is exact (Box2D's polygon skin is left out); a straight move is
// tested exactly against the whole swept volume and timed with Box2D's shape cast, a turning one
// with Box2D's time of impact.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

namespace eng {

// A body's motion over one step: its poses at the start and the end, its angles without
// wrapping (so a turn across 180 degrees stays short), and the point it turns about.
struct Motion {
    b2Transform from, to;
    float fromAngle = 0, toAngle = 0;
    b2Vec2 localCenter{0, 0};

    // A body standing still at `at` (angle `angle`).
    static Motion still(const b2Transform& at, float angle);
    // No turning: the shape only slides.
    bool straight() const { return fromAngle == toAngle; }
};

// Whether child `childA` of `a` at `xfA` and child `childB` of `b` at `xfB` overlap.
bool shapesOverlap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b,
                   int childB, const b2Transform& xfB);

// The first moment of the step, from 0 (its start) to 1 (its end), at which the two children
// touch as their bodies move; negative when they never do. `apartAtStart`: the caller knows they
// did not touch at the start, which spares a test.
float firstTouch(const b2Shape& a, int childA, const Motion& motionA, const b2Shape& b, int childB,
                 const Motion& motionB, bool apartAtStart);

}  // namespace eng
