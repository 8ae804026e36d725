// Overlap and first-touch tests between two fixture children. Straight moves (no turning on either
// side) are tested against the convex hull of the mover's start and end, relative to the other
// shape: that hull is exactly the volume the mover sweeps, so nothing thin is skipped at any speed.
#include "engine/physics/detail/sweep.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Halvings when Box2D's time of impact cannot place a touch the exact test sees (a graze within
// its tolerance): 2^-24 of a step.
constexpr int kBisections = 24;

// The part of a shape's size GJK leaves out: a circle's radius. Polygons and edges are tested by
// their true outline, without Box2D's skin.
float coreRadius(const b2Shape& s) {
    return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f;
}

bool touching(float coreDistance, float radii) {
    return coreDistance < radii || coreDistance <= 0.0f;
}

float coreDistance(const b2DistanceProxy& a, const b2Transform& xfA, const b2DistanceProxy& b,
                   const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA = a;
    input.proxyB = b;
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    return output.distance;
}

// The range of the proxy's vertices along `axis`, in world space.
void project(const b2DistanceProxy& p, const b2Transform& xf, b2Vec2 axis, float& lo, float& hi) {
    lo = hi = b2Dot(b2Mul(xf, p.m_vertices[0]), axis);
    for (int32 i = 1; i < p.m_count; ++i) {
        const float v = b2Dot(b2Mul(xf, p.m_vertices[i]), axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Whether A, moved straight by the fraction `t` of the step (relative to B), touched B on the way.
bool sweptHullTouches(const b2Shape& a, int childA, const Motion& ma, const b2Shape& b, int childB,
                      const Motion& mb, float t) {
    b2DistanceProxy pa, pb;
    pa.Set(&a, childA);
    pb.Set(&b, childB);
    const float radii = coreRadius(a) + coreRadius(b);
    const b2Vec2 move = t * ((ma.to.p - ma.from.p) - (mb.to.p - mb.from.p));
    const float length = move.Length();
    if (length > 0) {
        // A cheap separating-axis check across the path and along it first: most candidates a
        // swept box finds lie off to the side.
        const b2Vec2 along = (1.0f / length) * move;
        const b2Vec2 across(-along.y, along.x);
        float aLo, aHi, bLo, bHi;
        project(pa, ma.from, across, aLo, aHi);
        project(pb, mb.from, across, bLo, bHi);
        if (aHi + radii <= bLo || bHi + radii <= aLo) return false;
        project(pa, ma.from, along, aLo, aHi);
        project(pb, mb.from, along, bLo, bHi);
        if (aHi + length + radii <= bLo || bHi + radii <= aLo) return false;
    }
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    const int32 n = pa.m_count;
    for (int32 i = 0; i < n; ++i) {
        hull[i] = b2Mul(ma.from, pa.m_vertices[i]);
        hull[n + i] = hull[i] + move;
    }
    b2DistanceProxy swept;
    swept.Set(hull, length > 0 ? 2 * n : n, 0.0f);
    b2Transform identity;
    identity.SetIdentity();
    return touching(coreDistance(swept, identity, pb, mb.from), radii);
}

// The moment A, moved straight, first touches B, from Box2D's shape cast; negative when the cast
// finds none (a graze within its tolerance).
float castTime(const b2Shape& a, int childA, const Motion& ma, const b2Shape& b, int childB,
               const Motion& mb) {
    b2ShapeCastInput input;
    input.proxyA.Set(&b, childB);
    input.proxyB.Set(&a, childA);
    // The cast stops at the sum of the radii, each at least Box2D's polygon skin, less one skin.
    // Circles give their own radius, and one of two circles one skin more; two polygons stop a
    // skin early (a centimetre), which only ever shifts their order.
    const float ra = coreRadius(a), rb = coreRadius(b);
    input.proxyA.m_radius = rb;
    input.proxyB.m_radius =
        ra >= b2_polygonRadius && rb >= b2_polygonRadius ? ra + b2_polygonRadius : ra;
    input.transformA = mb.from;
    input.transformB = ma.from;
    input.translationB = (ma.to.p - ma.from.p) - (mb.to.p - mb.from.p);
    b2ShapeCastOutput output;
    return b2ShapeCast(&output, &input) ? output.lambda : -1.0f;
}

b2Sweep sweepOf(const Motion& m) {
    b2Sweep s;
    s.localCenter = m.localCenter;
    s.c0 = b2Mul(m.from, m.localCenter);
    s.c = b2Mul(m.to, m.localCenter);
    s.a0 = m.fromAngle;
    s.a = m.toAngle;
    s.alpha0 = 0;
    return s;
}

b2TOIOutput timeOfImpact(const b2Shape& a, int childA, const Motion& ma, const b2Shape& b,
                         int childB, const Motion& mb) {
    b2TOIInput input;
    input.proxyA.Set(&a, childA);
    input.proxyB.Set(&b, childB);
    // Box2D aims at a gap of the radii less three slops; widening each radius by one and a half
    // slops makes it aim at the true contact.
    input.proxyA.m_radius = coreRadius(a) + 1.5f * b2_linearSlop;
    input.proxyB.m_radius = coreRadius(b) + 1.5f * b2_linearSlop;
    input.sweepA = sweepOf(ma);
    input.sweepB = sweepOf(mb);
    input.tMax = 1.0f;
    b2TOIOutput output;
    b2TimeOfImpact(&output, &input);
    return output;
}

}  // namespace

Motion Motion::still(const b2Transform& at, float angle) {
    Motion m;
    m.from = m.to = at;
    m.fromAngle = m.toAngle = angle;
    return m;
}

bool shapesOverlap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b,
                   int childB, const b2Transform& xfB) {
    b2DistanceProxy pa, pb;
    pa.Set(&a, childA);
    pb.Set(&b, childB);
    return touching(coreDistance(pa, xfA, pb, xfB), coreRadius(a) + coreRadius(b));
}

float firstTouch(const b2Shape& a, int childA, const Motion& ma, const b2Shape& b, int childB,
                 const Motion& mb, bool apartAtStart) {
    if (ma.straight() && mb.straight()) {
        if (!sweptHullTouches(a, childA, ma, b, childB, mb, 1.0f)) return -1.0f;
        if (!apartAtStart && shapesOverlap(a, childA, ma.from, b, childB, mb.from)) return 0.0f;
        const float t = castTime(a, childA, ma, b, childB, mb);
        if (t >= 0) return t;
        // The exact test saw a touch Box2D did not place: the first moment is where the swept
        // hull begins to touch.
        float lo = 0, hi = 1;
        for (int i = 0; i < kBisections; ++i) {
            const float mid = 0.5f * (lo + hi);
            (sweptHullTouches(a, childA, ma, b, childB, mb, mid) ? hi : lo) = mid;
        }
        return hi;
    }
    if (!apartAtStart && shapesOverlap(a, childA, ma.from, b, childB, mb.from)) return 0.0f;
    const b2TOIOutput toi = timeOfImpact(a, childA, ma, b, childB, mb);
    if (toi.state == b2TOIOutput::e_touching) return toi.t;
    // The outlines crossed before Box2D could stop at the contact: they touched early on.
    if (toi.state == b2TOIOutput::e_overlapped) return 0.0f;
    return shapesOverlap(a, childA, ma.to, b, childB, mb.to) ? 1.0f : -1.0f;
}

}  // namespace eng
