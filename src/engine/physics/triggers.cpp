// Finding the trigger contacts of a step. Each mover's swept box goes through the broad phase: a
// shape on a moving body looks among the still shapes and the moving ones, a still shape moved by
// its script only among the moving ones (two still shapes never pair). Two movers are paired
// through the moving tree, which holds each mover's swept box for the step.
#include "engine/physics/triggers.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body.h"

namespace eng {
namespace {

// A trigger contact needs a trigger on one side and a body that can move on one side.
bool qualifies(const TriggerShape& a, const TriggerShape& b) {
    return (a.sensor || b.sensor) && (a.nonStatic || b.nonStatic);
}

// The box around the shape (all its children) at `xf`.
b2AABB boxAt(const b2Shape& shape, const b2Transform& xf) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    for (int32 c = 1; c < shape.GetChildCount(); ++c) {
        b2AABB child;
        shape.ComputeAABB(&child, xf, c);
        box.Combine(child);
    }
    return box;
}

// A turning shape bulges past the boxes of its two poses by at most its reach from the turning
// point times (1 - cos(half the turn)).
void growForTurn(b2AABB& box, const Motion& m) {
    if (m.straight()) return;
    const b2Vec2 centre = b2Mul(m.from, m.localCenter);
    const b2Vec2 reach = b2Max(b2Abs(box.lowerBound - centre), b2Abs(box.upperBound - centre));
    const float half = std::min(std::fabs(m.toAngle - m.fromAngle), b2_pi) * 0.5f;
    const float bulge = reach.Length() * (1.0f - std::cos(half));
    const b2Vec2 grow(bulge, bulge);
    box.lowerBound -= grow;
    box.upperBound += grow;
}

// The box around every place one child of the shape takes during the step.
b2AABB sweptChildBox(const b2Shape& shape, int32 child, const Motion& m) {
    b2AABB box, end;
    shape.ComputeAABB(&box, m.from, child);
    shape.ComputeAABB(&end, m.to, child);
    box.Combine(end);
    growForTurn(box, m);
    return box;
}

// The box around every place the shape takes during the step.
b2AABB sweptBox(const b2Shape& shape, const Motion& m) {
    b2AABB box;
    for (int32 c = 0; c < shape.GetChildCount(); ++c) {
        b2AABB start, end;
        shape.ComputeAABB(&start, m.from, c);
        shape.ComputeAABB(&end, m.to, c);
        start.Combine(end);
        if (c == 0) {
            box = start;
        } else {
            box.Combine(start);
        }
    }
    growForTurn(box, m);
    return box;
}

// How far the shape's centre travels in the step.
float travel(const b2Shape& shape, const Motion& m) {
    b2AABB local;
    shape.ComputeAABB(&local, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    const b2Vec2 centre = local.GetCenter();
    return b2Distance(b2Mul(m.from, centre), b2Mul(m.to, centre));
}

Motion stillAt(const BodyLink& body) {
    return Motion::still(body.transform(), body.angle());
}

// Collects the entries of a tree that overlap a box.
class Hits {
public:
    explicit Hits(std::vector<int32>& out) : out_(out) {}
    bool QueryCallback(int32 proxy) {
        out_.push_back(proxy);
        return true;
    }

private:
    std::vector<int32>& out_;
};

}  // namespace

uint64_t TriggerTracker::key(const TriggerShape& a, const TriggerShape& b) {
    const uint64_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (hi << 32) | lo;
}

void TriggerTracker::touch(const TriggerShape& a, const TriggerShape& b) {
    if (!touching_.emplace(key(a, b), Pair{&a, &b}).second) return;
    ++a.pairs;
    ++b.pairs;
}

TriggerTracker::PairMap::iterator TriggerTracker::untouch(PairMap::iterator it) {
    --it->second.a->pairs;
    --it->second.b->pairs;
    return touching_.erase(it);
}

void TriggerTracker::place(TriggerShape& tag) {
    if (tag.away >= 0) comeBack(tag);
    if (tag.proxy >= 0 && tag.inMovingTree != tag.nonStatic) unplace(tag);
    const b2AABB box = boxAt(*tag.shape, tag.body->transform());
    if (tag.proxy < 0) {
        tag.inMovingTree = tag.nonStatic;
        tag.proxy = treeOf(tag).CreateProxy(box, &tag);
    } else {
        treeOf(tag).MoveProxy(tag.proxy, box, b2Vec2_zero);
    }
}

void TriggerTracker::unplace(TriggerShape& tag) {
    if (tag.away >= 0) comeBack(tag);
    if (tag.proxy < 0) return;
    treeOf(tag).DestroyProxy(tag.proxy);
    tag.proxy = -1;
}

void TriggerTracker::leave(TriggerShape& tag) {
    if (tag.proxy >= 0) {
        treeOf(tag).DestroyProxy(tag.proxy);
        tag.proxy = -1;
    }
    if (tag.away >= 0) return;
    tag.away = static_cast<int>(away_.size());
    away_.push_back(&tag);
}

void TriggerTracker::comeBack(TriggerShape& tag) {
    TriggerShape* last = away_.back();
    away_[static_cast<size_t>(tag.away)] = last;
    last->away = tag.away;
    away_.pop_back();
    tag.away = -1;
}

void TriggerTracker::evaluate(const Mover& m, const TriggerShape& theirs,
                              const Motion& otherMotion) {
    if (!qualifies(*m.tag, theirs)) return;
    const uint64_t pair = key(*m.tag, theirs);
    const bool otherStill = theirs.mover < 0;
    // Pairs are known at the start when both sides stood unchanged at the end of the last step.
    const bool known =
        m.pairsKnown && (otherStill || moverKnown_[static_cast<size_t>(theirs.mover)]);
    const bool touchedAtStart = touching_.count(pair) > 0;
    // A side that was rebuilt (it grew, or took a new body) meets nothing anew that it touched
    // during the last step: a bullet that passed through a ball in one step is not met again
    // by that ball's blast in the next.
    const bool was = touchedAtStart || (!known && metBefore_.count(pair) > 0);
    const b2Shape& a = *m.tag->shape;
    const b2Shape& b = *theirs.shape;
    const b2AABB& path = swept_[static_cast<size_t>(m.tag->mover)];
    float first = -1;
    bool touchingAtEnd = false;
    for (int32 ca = 0; ca < a.GetChildCount(); ++ca) {
        for (int32 cb = 0; cb < b.GetChildCount(); ++cb) {
            // Of a long chain (an outer ring), only the edges near the path: the others cannot
            // be met, and a turning mover would time its meeting with every one.
            if (b.GetChildCount() > 1 && !b2TestOverlap(path, sweptChildBox(b, cb, otherMotion)))
                continue;
            bool met = was;
            if (!was) {
                const float t = firstTouch(a, ca, m.motion, b, cb, otherMotion, known);
                met = t >= 0;
                if (met && (first < 0 || t < first)) first = t;
            }
            // The end pose lies on the path: only a pair that met can touch there.
            if (met && !touchingAtEnd)
                touchingAtEnd = shapesOverlap(a, ca, m.motion.to, b, cb, otherMotion.to);
        }
    }
    if (first >= 0)
        found_.push_back({m.tag->id, theirs.id, {m.tag->collider, theirs.collider, first}});
    if (touchedAtStart || first >= 0) metNow_.push_back(pair);
    if (touchingAtEnd) touchingNow_.push_back({m.tag, &theirs});
}

void TriggerTracker::pairMovers(const Mover& a, const Mover& b) {
    const size_t i = static_cast<size_t>(a.tag->mover), j = static_cast<size_t>(b.tag->mover);
    if (!b2TestOverlap(swept_[i], swept_[j])) return;
    // The moving side is the one swept, so it hears of the contact first: the one on a moving
    // body, and of two on moving bodies the one that travelled further (a bullet, not the
    // turning wall it meets), whichever joined the world first.
    const bool bMoves = a.tag->nonStatic && b.tag->nonStatic
                            ? travel(*b.tag->shape, b.motion) > travel(*a.tag->shape, a.motion)
                            : b.tag->nonStatic;
    if (bMoves) {
        evaluate(b, *a.tag, a.motion);
    } else {
        evaluate(a, *b.tag, b.motion);
    }
}

void TriggerTracker::searchAround(const Mover& m, std::vector<Mover>& movers) {
    const b2AABB& box = swept_[static_cast<size_t>(m.tag->mover)];
    // Moving shapes, still or on the move: every mover has its swept box in the tree by now.
    hits_.clear();
    Hits inMoving(hits_);
    moving_.Query(&inMoving, box);
    for (int32 proxy : hits_) {
        const auto& theirs = *static_cast<const TriggerShape*>(moving_.GetUserData(proxy));
        if (&theirs == m.tag || theirs.body == m.tag->body) continue;
        if (theirs.mover < 0) {
            evaluate(m, theirs, stillAt(*theirs.body));
        } else if (!m.tag->nonStatic || m.tag->mover < theirs.mover) {
            // A still shape's mover meets only moving ones here; two moving ones meet once.
            pairMovers(m, movers[static_cast<size_t>(theirs.mover)]);
        }
    }
    if (!m.tag->nonStatic) return;  // two still shapes never pair
    // Still shapes that stood still (one that moved is away from the tree and met this one from
    // its own side).
    hits_.clear();
    Hits inStill(hits_);
    still_.Query(&inStill, box);
    for (int32 proxy : hits_) {
        const auto& theirs = *static_cast<const TriggerShape*>(still_.GetUserData(proxy));
        if (theirs.mover >= 0 || theirs.body == m.tag->body) continue;
        evaluate(m, theirs, stillAt(*theirs.body));
    }
}

void TriggerTracker::detect(std::vector<Mover>& movers, std::vector<TriggerContact>& out) {
    found_.clear();
    touchingNow_.clear();
    metNow_.clear();
    swept_.resize(movers.size());
    moverKnown_.resize(movers.size());
    for (size_t i = 0; i < movers.size(); ++i) {
        Mover& m = movers[i];
        m.tag->mover = static_cast<int>(i);
        swept_[i] = sweptBox(*m.tag->shape, m.motion);
        moverKnown_[i] = m.pairsKnown;
        if (m.tag->nonStatic) {
            // Its entry covers its whole path while the others look for it, and so, after the
            // step, wherever it ended or stopped. A close fit, without room ahead: still shapes
            // moved by their scripts look for it all the time.
            if (m.tag->proxy < 0 || !m.tag->inMovingTree) place(*m.tag);
            moving_.MoveProxy(m.tag->proxy, swept_[i], b2Vec2_zero);
        } else {
            leave(*m.tag);
        }
    }
    // Still shapes that stand again go back into their tree before anyone looks.
    for (size_t i = 0; i < away_.size();) {
        TriggerShape& tag = *away_[i];
        if (tag.mover >= 0) {
            ++i;
            continue;
        }
        comeBack(tag);
        place(tag);
    }
    for (const Mover& m : movers) searchAround(m, movers);
    // Pairs with a mover were decided anew; the others stood still and keep their state.
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.a->mover >= 0 || it->second.b->mover >= 0) {
            it = untouch(it);
        } else {
            ++it;
        }
    }
    for (const Pair& p : touchingNow_) touch(*p.a, *p.b);
    metBefore_.clear();
    metBefore_.insert(metNow_.begin(), metNow_.end());
    for (Mover& m : movers) m.tag->mover = -1;

    // Contacts at the same moment (a blast reaching many balls at once) go in the order their
    // colliders joined the world, not in the broad phase's, which follows its tree's history.
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) {
        if (x.contact.t != y.contact.t) return x.contact.t < y.contact.t;
        if (x.moverId != y.moverId) return x.moverId < y.moverId;
        return x.otherId < y.otherId;
    });
    out.clear();
    for (const Found& f : found_) out.push_back(f.contact);
}

void TriggerTracker::forget(const TriggerShape& tag) {
    for (auto it = touching_.begin(); tag.pairs > 0 && it != touching_.end();) {
        if (it->second.a == &tag || it->second.b == &tag) {
            it = untouch(it);
        } else {
            ++it;
        }
    }
    for (auto it = metBefore_.begin(); it != metBefore_.end();) {
        if ((*it & 0xffffffffu) == tag.id || (*it >> 32) == tag.id) {
            it = metBefore_.erase(it);
        } else {
            ++it;
        }
    }
}

bool TriggerTracker::touching(const TriggerShape& a, const TriggerShape& b) const {
    return touching_.count(key(a, b)) > 0;
}

}  // namespace eng
