// Finding the trigger contacts of a step. Movers leave the broad phase while they move; each
// mover's swept box looks through it for the shapes that stood still: a shape on a moving body
// among the still shapes and the moving ones, a still shape moved by its script only among the
// moving ones (two still shapes never pair). Movers meet each other by their swept boxes, sorted
// along x.
#include "engine/physics/detail/triggers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/detail/body.h"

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

// How far a turning shape may bulge past the boxes of its two poses, for each unit of its reach
// from the turning point: 1 - cos(half the turn). The same for every shape of one body.
float turnSpread(const Motion& m) {
    if (m.straight()) return 0;
    const float half = std::min(std::fabs(m.toAngle - m.fromAngle), b2_pi) * 0.5f;
    return 1.0f - std::cos(half);
}

// Grows the box by the bulge of a shape turning by `spread` (turnSpread) about its body's centre.
void growForTurn(b2AABB& box, const Motion& m, float spread) {
    if (m.straight()) return;
    const b2Vec2 centre = b2Mul(m.from, m.localCenter);
    const b2Vec2 reach = b2Max(b2Abs(box.lowerBound - centre), b2Abs(box.upperBound - centre));
    const float bulge = reach.Length() * spread;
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
    growForTurn(box, m, turnSpread(m));
    return box;
}

// The box around every place the shape (of `children` children) takes during the step, turning
// by `spread` (turnSpread).
b2AABB sweptBox(const b2Shape& shape, int32 children, const Motion& m, float spread) {
    b2AABB box;
    for (int32 c = 0; c < children; ++c) {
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
    growForTurn(box, m, spread);
    return box;
}

// Keeps the boxes of the children of a shape standing still at `at` (and their tree), until it
// stands elsewhere or takes a new geometry.
void keepChildBoxes(const TriggerShape& shape, const b2Transform& at) {
    const bool kept = shape.childTree && shape.boxesAt.p.x == at.p.x &&
                      shape.boxesAt.p.y == at.p.y && shape.boxesAt.q.c == at.q.c &&
                      shape.boxesAt.q.s == at.q.s;
    if (kept) return;
    shape.childBoxes.resize(static_cast<size_t>(shape.children));
    shape.childTree = std::make_unique<b2DynamicTree>();
    b2Vec2 middle(0, 0);
    for (int32 c = 0; c < shape.children; ++c) {
        b2AABB& box = shape.childBoxes[static_cast<size_t>(c)];
        shape.geometry->ComputeAABB(&box, at, c);
        shape.childTree->CreateProxy(box, reinterpret_cast<void*>(static_cast<intptr_t>(c)));
        middle += box.GetCenter();
    }
    middle *= 1.0f / static_cast<float>(shape.children);
    float clear = b2_maxFloat;
    for (const b2AABB& box : shape.childBoxes) {
        const b2Vec2 nearest = b2Clamp(middle, box.lowerBound, box.upperBound);
        clear = std::min(clear, b2DistanceSquared(middle, nearest));
    }
    shape.clearCentre = middle;
    shape.clearRadiusSquared = clear;
    shape.boxesAt = at;
}

// Whether the whole box lies within the shape's clear disc, where no child's box reaches.
bool withinClearDisc(const TriggerShape& shape, const b2AABB& box) {
    const b2Vec2 far =
        b2Max(b2Abs(box.lowerBound - shape.clearCentre), b2Abs(box.upperBound - shape.clearCentre));
    return far.LengthSquared() < shape.clearRadiusSquared;
}

// How far the shape's centre travels in the step.
float travel(const b2Shape& shape, const Motion& m) {
    b2AABB local;
    shape.ComputeAABB(&local, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    const b2Vec2 centre = local.GetCenter();
    return b2Distance(b2Mul(m.from, centre), b2Mul(m.to, centre));
}

Motion stillAt(const BodyState& body) {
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

void TriggerTracker::place(TriggerShape& shape) {
    if (shape.placement == Placement::Aside) takeOffAside(shape);
    shape.children = shape.geometry->GetChildCount();
    shape.childTree.reset();  // its geometry may be new
    const Placement wanted = shape.nonStatic ? Placement::Moving : Placement::Still;
    if (shape.placement != Placement::Out && shape.placement != wanted) unplace(shape);
    const b2AABB box = boxAt(*shape.geometry, shape.body->transform());
    if (shape.placement == Placement::Out) {
        shape.placement = wanted;
        shape.proxy = treeOf(shape).CreateProxy(box, &shape);
    } else {
        treeOf(shape).MoveProxy(shape.proxy, box, b2Vec2_zero);
    }
}

void TriggerTracker::unplace(TriggerShape& shape) {
    if (shape.placement == Placement::Aside) takeOffAside(shape);
    if (shape.placement == Placement::Out) return;
    treeOf(shape).DestroyProxy(shape.proxy);
    shape.proxy = -1;
    shape.placement = Placement::Out;
}

void TriggerTracker::setAside(TriggerShape& shape) {
    if (shape.placement == Placement::Aside) return;
    if (shape.placement != Placement::Out) {
        treeOf(shape).DestroyProxy(shape.proxy);
        shape.proxy = -1;
    }
    shape.placement = Placement::Aside;
    shape.asideIndex = static_cast<int>(setAside_.size());
    setAside_.push_back(&shape);
}

void TriggerTracker::takeOffAside(TriggerShape& shape) {
    TriggerShape* last = setAside_.back();
    setAside_[static_cast<size_t>(shape.asideIndex)] = last;
    last->asideIndex = shape.asideIndex;
    setAside_.pop_back();
    shape.asideIndex = -1;
    shape.placement = Placement::Out;
}

void TriggerTracker::evaluate(const Mover& m, const TriggerShape& theirs,
                              const Motion& otherMotion) {
    if (!qualifies(*m.shape, theirs)) return;
    const uint64_t pair = key(*m.shape, theirs);
    const bool otherStill = theirs.mover < 0;
    // Pairs are known at the start when both sides stood unchanged at the end of the last step.
    const bool known =
        m.pairsKnown && (otherStill || moverKnown_[static_cast<size_t>(theirs.mover)]);
    const bool touchedAtStart = m.shape->pairs > 0 && theirs.pairs > 0 && touching_.count(pair) > 0;
    // A side that was rebuilt (it grew, or took a new body) meets nothing anew that it touched
    // during the last step: a bullet that passed through a ball in one step is not met again
    // by that ball's blast in the next.
    const bool was = touchedAtStart || (!known && metBefore_.count(pair) > 0);
    const b2Shape& a = *m.shape->geometry;
    const b2Shape& b = *theirs.geometry;
    const b2AABB& path = swept_[static_cast<size_t>(m.shape->mover)];
    // Of a long chain (an outer ring), only the edges near the path: the others cannot be met,
    // and a turning mover would time its meeting with every one.
    const bool chain = theirs.children > 1;
    if (chain && otherStill) {
        keepChildBoxes(theirs, otherMotion.from);
        nearEdges_.clear();
        Hits near(nearEdges_);
        if (!withinClearDisc(theirs, path)) theirs.childTree->Query(&near, path);
        for (int32& edge : nearEdges_)
            edge =
                static_cast<int32>(reinterpret_cast<intptr_t>(theirs.childTree->GetUserData(edge)));
        std::sort(nearEdges_.begin(), nearEdges_.end());
    }
    float first = -1;
    bool touchingAtEnd = false;
    auto meet = [&](int32 ca, int32 cb) {
        bool met = was;
        if (!was) {
            const float t = firstTouch(a, ca, m.motion, b, cb, otherMotion, known);
            met = t >= 0;
            if (met && (first < 0 || t < first)) first = t;
        }
        // The end pose lies on the path: only a pair that met can touch there.
        if (met && !touchingAtEnd)
            touchingAtEnd = shapesOverlap(a, ca, m.motion.to, b, cb, otherMotion.to);
    };
    for (int32 ca = 0; ca < m.shape->children; ++ca) {
        if (chain && otherStill) {
            for (int32 cb : nearEdges_)
                if (b2TestOverlap(path, theirs.childBoxes[static_cast<size_t>(cb)])) meet(ca, cb);
        } else {
            for (int32 cb = 0; cb < theirs.children; ++cb)
                if (!chain || b2TestOverlap(path, sweptChildBox(b, cb, otherMotion))) meet(ca, cb);
        }
    }
    if (first >= 0)
        found_.push_back({m.shape->id, theirs.id, {m.shape->collider, theirs.collider, first}});
    if (touchedAtStart || first >= 0) metNow_.push_back({pair, touchedAtStart ? 0.0f : first});
    if (touchingAtEnd) touchingNow_.push_back({m.shape, &theirs});
}

void TriggerTracker::pairMovers(const Mover& a, const Mover& b) {
    const size_t i = static_cast<size_t>(a.shape->mover), j = static_cast<size_t>(b.shape->mover);
    if (!b2TestOverlap(swept_[i], swept_[j])) return;
    // The moving side is the one swept, so it hears of the contact first: the one on a moving
    // body, and of two on moving bodies the one that travelled further (a bullet, not the
    // turning wall it meets), whichever joined the world first.
    const bool bMoves =
        a.shape->nonStatic && b.shape->nonStatic
            ? travel(*b.shape->geometry, b.motion) > travel(*a.shape->geometry, a.motion)
            : b.shape->nonStatic;
    if (bMoves) {
        evaluate(b, *a.shape, a.motion);
    } else {
        evaluate(a, *b.shape, b.motion);
    }
}

void TriggerTracker::searchAround(const Mover& m) {
    const b2AABB& box = swept_[static_cast<size_t>(m.shape->mover)];
    // The trees hold only shapes that stand still in this step: movers are set aside.
    hits_.clear();
    Hits inMoving(hits_);
    moving_.Query(&inMoving, box);
    for (int32 proxy : hits_) {
        const auto& theirs = *static_cast<const TriggerShape*>(moving_.GetUserData(proxy));
        if (theirs.body != m.shape->body) evaluate(m, theirs, stillAt(*theirs.body));
    }
    if (!m.shape->nonStatic) return;  // two still shapes never pair
    hits_.clear();
    Hits inStill(hits_);
    still_.Query(&inStill, box);
    for (int32 proxy : hits_) {
        const auto& theirs = *static_cast<const TriggerShape*>(still_.GetUserData(proxy));
        if (theirs.body != m.shape->body) evaluate(m, theirs, stillAt(*theirs.body));
    }
}

void TriggerTracker::meetMovers(std::vector<Mover>& movers) {
    byLeft_.resize(movers.size());
    for (size_t i = 0; i < movers.size(); ++i) byLeft_[i] = i;
    std::sort(byLeft_.begin(), byLeft_.end(), [this](size_t a, size_t b) {
        const float xa = swept_[a].lowerBound.x, xb = swept_[b].lowerBound.x;
        return xa != xb ? xa < xb : a < b;
    });
    for (size_t k = 0; k < byLeft_.size(); ++k) {
        const size_t i = byLeft_[k];
        for (size_t l = k + 1;
             l < byLeft_.size() && swept_[byLeft_[l]].lowerBound.x <= swept_[i].upperBound.x; ++l) {
            const size_t j = byLeft_[l];
            if (swept_[j].lowerBound.y > swept_[i].upperBound.y ||
                swept_[i].lowerBound.y > swept_[j].upperBound.y)
                continue;
            const Mover& a = movers[std::min(i, j)];
            const Mover& b = movers[std::max(i, j)];
            if (!a.shape->nonStatic && !b.shape->nonStatic) continue;  // two still shapes
            if (a.shape->body != b.shape->body) pairMovers(a, b);
        }
    }
}

void TriggerTracker::detect(std::vector<Mover>& movers, std::vector<TriggerContact>& out) {
    found_.clear();
    touchingNow_.clear();
    metNow_.clear();
    swept_.resize(movers.size());
    moverKnown_.resize(movers.size());
    float spread = 0;
    for (size_t i = 0; i < movers.size(); ++i) {
        Mover& m = movers[i];
        m.shape->mover = static_cast<int>(i);
        // Shapes of one body come one after another and turn alike: one cosine for them all.
        if (i == 0 || m.motion.fromAngle != movers[i - 1].motion.fromAngle ||
            m.motion.toAngle != movers[i - 1].motion.toAngle)
            spread = turnSpread(m.motion);
        swept_[i] = sweptBox(*m.shape->geometry, m.shape->children, m.motion, spread);
        moverKnown_[i] = m.pairsKnown;
        // Out of the trees while it moves: a turning area costs them nothing, and the movers
        // meet each other apart.
        setAside(*m.shape);
    }
    // Shapes that stand again go back into their tree before anyone looks.
    for (size_t i = 0; i < setAside_.size();) {
        TriggerShape& shape = *setAside_[i];
        if (shape.mover >= 0) {
            ++i;
            continue;
        }
        place(shape);  // takes it off the list, putting the last entry in its place
    }
    meetMovers(movers);
    for (const Mover& m : movers) searchAround(m);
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
    for (Mover& m : movers) m.shape->mover = -1;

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

void TriggerTracker::forget(const TriggerShape& shape) {
    forgetMetAfter(shape, -1.0f);
}

void TriggerTracker::stopAt(const TriggerShape& shape, float t, const TriggerShape& met) {
    forgetMetAfter(shape, t);
    touch(shape, met);
}

void TriggerTracker::forgetMetAfter(const TriggerShape& shape, float t) {
    for (auto it = touching_.begin(); shape.pairs > 0 && it != touching_.end();) {
        if (it->second.a == &shape || it->second.b == &shape) {
            it = untouch(it);
        } else {
            ++it;
        }
    }
    for (auto it = metBefore_.begin(); it != metBefore_.end();) {
        const bool ours = (it->first & 0xffffffffu) == shape.id || (it->first >> 32) == shape.id;
        if (ours && it->second > t) {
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
