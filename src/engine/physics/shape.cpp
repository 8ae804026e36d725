// Comparing shape descriptions and turning them into Box2D fixtures.
#include "engine/physics/detail/shape.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace eng {
namespace {

// Relative tolerance of the comparison: far above float rounding, far below any real change.
constexpr float kSameTolerance = 1e-5f;

// The 1 added to the larger magnitude keeps the tolerance from vanishing around zero: 1e-5 there,
// but about 0.01 for values near 1000. A NaN is near nothing, not even itself.
bool near(float a, float b) {
    return std::fabs(a - b) <= kSameTolerance * (1.0f + std::max(std::fabs(a), std::fabs(b)));
}

// Compares squares to avoid a root; points exactly one slop apart still count as too close.
bool farEnough(b2Vec2 a, b2Vec2 b) {
    return b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop;
}

}  // namespace

void ShapeDesc::clear() {
    kind = Kind::None;
    points.clear();
    radius = 0;
    loop = false;
    trigger = false;
}

// Points are compared by position in the list, so the same outline begun at another vertex counts
// as different. The size check comes first and keeps the indexing below in range.
bool ShapeDesc::sameAs(const ShapeDesc& other) const {
    if (kind != other.kind || trigger != other.trigger || loop != other.loop ||
        points.size() != other.points.size() || !near(radius, other.radius))
        return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (!near(points[i].x, other.points[i].x) || !near(points[i].y, other.points[i].y))
            return false;
    return true;
}

bool ShapeDesc::buildable() const {
    // Written as a negated <= so that a NaN coordinate, which fails every comparison, is refused
    // along with the too distant ones.
    for (const b2Vec2& p : points)
        if (!(std::fabs(p.x) <= kFarthest && std::fabs(p.y) <= kFarthest)) return false;
    switch (kind) {
        case Kind::None:
            return false;
        case Kind::Circle:
            return points.size() == 1 && radius > 0 && radius <= kFarthest;
        case Kind::Polygon: {
            if (points.size() < 3 || points.size() > b2_maxPolygonVertices) return false;
            // The modulo closes the outline: with four points the last pair tested is 3 and 0.
            for (size_t i = 0; i < points.size(); ++i)
                if (!farEnough(points[i], points[(i + 1) % points.size()])) return false;
            // Twice the area: a box squashed flat cannot make a polygon.
            float area2 = 0;
            // Sums the cross products around the outline: corners (0,0), (2,0), (2,1), (0,1) give
            // 0 + 2 + 2 + 0 = 4 for an area of 2. Clockwise order gives -4, hence the fabs below.
            for (size_t i = 0; i < points.size(); ++i)
                area2 += b2Cross(points[i], points[(i + 1) % points.size()]);
            return std::fabs(area2) > b2_linearSlop * b2_linearSlop;
        }
        case Kind::Chain: {
            if (points.size() < (loop ? 3u : 2u)) return false;
            for (size_t i = 0; i + 1 < points.size(); ++i)
                if (!farEnough(points[i], points[i + 1])) return false;
            // Only a loop has an edge from the last point back to the first, so an open chain may
            // end where it began.
            return !loop || farEnough(points.back(), points.front());
        }
    }
    return false;
}

// The longer of the vectors (a, b) and (c, d): with (3, 4) and (1, 0) the result is 5.
float largerScale(const Affine2& map) {
    return std::max(std::sqrt(map.a * map.a + map.b * map.b),
                    std::sqrt(map.c * map.c + map.d * map.d));
}

std::unique_ptr<b2Shape> buildShape(const ShapeDesc& desc) {
    // Everything below relies on this check: the point counts make the indexing valid, and Box2D
    // asserts on chain points that lie too close together.
    if (!desc.buildable()) return nullptr;
    switch (desc.kind) {
        case ShapeDesc::Kind::Circle: {
            auto circle = std::make_unique<b2CircleShape>();
            circle->m_p = desc.points[0];
            circle->m_radius = desc.radius;
            return circle;
        }
        case ShapeDesc::Kind::Polygon: {
            auto polygon = std::make_unique<b2PolygonShape>();
            // Set builds the convex hull of the points, so their winding does not matter and a
            // dent in the outline is filled.
            polygon->Set(desc.points.data(), static_cast<int32>(desc.points.size()));
            return polygon;
        }
        case ShapeDesc::Kind::Chain: {
            auto chain = std::make_unique<b2ChainShape>();
            const auto& p = desc.points;
            const auto n = static_cast<int32>(p.size());
            if (desc.loop) {
                // CreateLoop adds the closing edge itself, so the first point must not be repeated
                // at the end.
                chain->CreateLoop(p.data(), n);
            } else {
                // Ghost vertices straight on from the ends: an open chain has no neighbours.
                chain->CreateChain(p.data(), n, p[0] + (p[0] - p[1]),
                                   p[n - 1] + (p[n - 1] - p[n - 2]));
            }
            return chain;
        }
        case ShapeDesc::Kind::None:
            break;
    }
    return nullptr;
}

b2Fixture* createFixture(b2Body& body, const ShapeDesc& desc, uintptr_t userData) {
    // Owned here only until return. A description that cannot be built leaves the body untouched
    // and gives nullptr.
    const std::unique_ptr<b2Shape> shape = buildShape(desc);
    if (!shape) return nullptr;
    b2FixtureDef def;
    def.isSensor = desc.trigger;
    // With density 1 a shape's mass equals its area, so a 2 by 1 box weighs 2; chains add none.
    def.density = 1;
    def.userData.pointer = userData;
    def.shape = shape.get();  // Box2D keeps a copy
    return body.CreateFixture(&def);
}

}  // namespace eng
