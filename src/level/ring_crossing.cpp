/*
 * Solves the line and circle equation, taking the circle from the ring's position and edge
 * collider, and picks the root nearer the bullet.
 */
#include "level/ring_crossing.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

eng::Vec2 ringCrossing(const eng::GameObject& ring, eng::Vec3 at, eng::Vec2 direction) {
    const eng::Vec3 c3 = ring.position();
    const eng::Vec2 c{c3.x, c3.y}, p{at.x, at.y};
    const eng::Vec2 m = p - c;
    float radius = m.length();
    if (const auto* edge = ring.getComponent<eng::EdgeCollider>(); edge && !edge->points.empty())
        radius = (ring.localToWorld().apply(edge->points.front() + edge->offset) - c).length();
    // |p + t d - c| = r: the root nearest the bullet, before or behind it.
    const float b = m.x * direction.x + m.y * direction.y;
    // The squared term has no factor because direction has length 1. For radius 5 at the origin, a
    // bullet at (5.2, 0) flying along (1, 0) gives roots -10.2 and -0.2, so the crossing is (5,
    // 0).
    const float disc = b * b - (m.x * m.x + m.y * m.y - radius * radius);
    if (disc < 0) {
        const float len = m.length();
        return len > 0 ? c + m * (radius / len) : p;
    }
    const float root = std::sqrt(disc);
    const float t1 = -b - root, t2 = -b + root;
    const float t = std::fabs(t1) < std::fabs(t2) ? t1 : t2;
    return p + direction * t;
}
