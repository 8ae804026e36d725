// Finding the trigger contacts of a step. Each mover's swept box goes through the world's broad
// phase to find the fixtures that stood still near its path; movers are paired with each other
// directly (both moved, so neither's place in the broad phase covers its whole path).
#include "engine/physics/triggers.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

FixtureTag* tagOf(const b2Fixture& f) {
    return reinterpret_cast<FixtureTag*>(const_cast<b2Fixture&>(f).GetUserData().pointer);
}

// A trigger contact needs a trigger on one side and a body that can move on one side.
bool qualifies(const FixtureTag& a, const b2Fixture& fa, const FixtureTag& b, const b2Fixture& fb) {
    return (fa.IsSensor() || fb.IsSensor()) && (a.nonStatic || b.nonStatic);
}

// The box around every place the fixture takes during the step.
b2AABB sweptBox(const b2Fixture& f, const Motion& m) {
    const b2Shape& shape = *f.GetShape();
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
    if (!m.straight()) {
        // A turning fixture bulges past the boxes of its two poses by at most its reach from the
        // turning point times (1 - cos(half the turn)).
        const b2Vec2 centre = b2Mul(m.from, m.localCenter);
        const b2Vec2 reach = b2Max(b2Abs(box.lowerBound - centre), b2Abs(box.upperBound - centre));
        const float half = std::min(std::fabs(m.toAngle - m.fromAngle), b2_pi) * 0.5f;
        const float bulge = reach.Length() * (1.0f - std::cos(half));
        const b2Vec2 grow(bulge, bulge);
        box.lowerBound -= grow;
        box.upperBound += grow;
    }
    return box;
}

// How far the fixture's centre travels in the step.
float travel(const b2Fixture& f, const Motion& m) {
    const b2Shape& shape = *f.GetShape();
    b2AABB local;
    shape.ComputeAABB(&local, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    const b2Vec2 centre = local.GetCenter();
    return b2Distance(b2Mul(m.from, centre), b2Mul(m.to, centre));
}

class Gather : public b2QueryCallback {
public:
    explicit Gather(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        // A chain reports once per edge; keep each fixture once.
        if (f->GetShape()->GetChildCount() > 1 &&
            std::find(out_.begin(), out_.end(), f) != out_.end())
            return true;
        out_.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace

uint64_t TriggerTracker::key(const FixtureTag& a, const FixtureTag& b) {
    const uint64_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    return (hi << 32) | lo;
}

void TriggerTracker::touch(const FixtureTag& a, const FixtureTag& b) {
    if (!touching_.emplace(key(a, b), Pair{&a, &b}).second) return;
    ++a.pairs;
    ++b.pairs;
}

TriggerTracker::PairMap::iterator TriggerTracker::untouch(PairMap::iterator it) {
    --it->second.a->pairs;
    --it->second.b->pairs;
    return touching_.erase(it);
}

void TriggerTracker::collectCandidates(b2World& world, const Mover& m) {
    candidates_.clear();
    Gather gather(candidates_);
    world.QueryAABB(&gather, swept_[static_cast<size_t>(m.tag->mover)]);
}

void TriggerTracker::evaluate(const Mover& m, b2Fixture& other, const Motion& otherMotion) {
    const FixtureTag& theirs = *tagOf(other);
    if (!qualifies(*m.tag, *m.fixture, theirs, other)) return;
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
    const b2Shape& a = *m.fixture->GetShape();
    const b2Shape& b = *other.GetShape();
    const b2AABB& path = swept_[static_cast<size_t>(m.tag->mover)];
    float first = -1;
    bool touchingAtEnd = false;
    for (int32 ca = 0; ca < a.GetChildCount(); ++ca) {
        for (int32 cb = 0; cb < b.GetChildCount(); ++cb) {
            if (otherStill && b.GetChildCount() > 1 && !b2TestOverlap(path, other.GetAABB(cb)))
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
    if (first >= 0) found_.push_back({m.tag->id, theirs.id, {m.tag->collider, theirs.collider, first}});
    if (touchedAtStart || first >= 0) metNow_.push_back(pair);
    if (touchingAtEnd) touchingNow_.push_back({m.tag, &theirs});
}

void TriggerTracker::detect(b2World& world, std::vector<Mover>& movers,
                            std::vector<TriggerContact>& out) {
    found_.clear();
    touchingNow_.clear();
    metNow_.clear();
    swept_.resize(movers.size());
    moverKnown_.resize(movers.size());
    for (size_t i = 0; i < movers.size(); ++i) {
        movers[i].tag->mover = static_cast<int>(i);
        swept_[i] = sweptBox(*movers[i].fixture, movers[i].motion);
        moverKnown_[i] = movers[i].pairsKnown;
    }
    // Movers against the fixtures that stood still.
    for (const Mover& m : movers) {
        collectCandidates(world, m);
        for (b2Fixture* f : candidates_) {
            const FixtureTag* theirs = tagOf(*f);
            if (!theirs || theirs->mover >= 0 || f->GetBody() == m.fixture->GetBody()) continue;
            evaluate(m, *f, Motion::still(f->GetBody()->GetTransform(), f->GetBody()->GetAngle()));
        }
    }
    // Movers against each other, each pair once.
    for (size_t i = 0; i < movers.size(); ++i) {
        for (size_t j = i + 1; j < movers.size(); ++j) {
            const Mover& a = movers[i];
            const Mover& b = movers[j];
            if ((!a.tag->nonStatic && !b.tag->nonStatic) ||
                a.fixture->GetBody() == b.fixture->GetBody() || !b2TestOverlap(swept_[i], swept_[j]))
                continue;
            // The moving side is the one swept, so it hears of the contact first: the one on a
            // moving body, and of two on moving bodies the one that travelled further (a bullet,
            // not the turning wall it meets), whichever joined the world first.
            const bool bMoves = a.tag->nonStatic && b.tag->nonStatic
                                    ? travel(*b.fixture, b.motion) > travel(*a.fixture, a.motion)
                                    : b.tag->nonStatic;
            if (bMoves) {
                evaluate(b, *a.fixture, a.motion);
            } else {
                evaluate(a, *b.fixture, b.motion);
            }
        }
    }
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

void TriggerTracker::forget(const FixtureTag& tag) {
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

bool TriggerTracker::touching(const FixtureTag& a, const FixtureTag& b) const {
    return touching_.count(key(a, b)) > 0;
}

}  // namespace eng
