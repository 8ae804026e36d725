// Trigger contacts: after each step, every fixture that moved or changed is swept from its pose at
// the previous step to its new one against the others, and every trigger pair that began to touch
// on the way is reported, earliest first. Pairs that stay touching are remembered, so each overlap
// is reported once, and again only after the two have separated.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics/sweep.h"

namespace eng {

class Collider;

// What a Box2D fixture knows of its collider, through its user data.
struct FixtureTag {
    Collider* collider = nullptr;
    uint32_t id = 0;          // unique among the colliders in the world, for pair keys
    bool nonStatic = false;   // on a kinematic or dynamic body
    int mover = -1;           // its index among this step's movers, or -1
    mutable int pairs = 0;    // touching pairs it is in, so that forgetting one without any is free
};

// A fixture that moved or changed in this step.
struct Mover {
    FixtureTag* tag = nullptr;
    b2Fixture* fixture = nullptr;
    Motion motion;
    // It stood in the world unchanged at the end of the last step, so every trigger pair it
    // touched at its start is known.
    bool pairsKnown = false;
};

// A trigger pair that began to touch: `mover` is the side that was swept.
struct TriggerContact {
    Collider* mover = nullptr;
    Collider* other = nullptr;
    float t = 0;  // when in the step, 0 to 1
};

class TriggerTracker {
public:
    // Finds the contacts that began in this step, earliest first, and updates the touching pairs.
    // `movers` are this step's movers; every other fixture in `world` stood still.
    void detect(b2World& world, std::vector<Mover>& movers, std::vector<TriggerContact>& out);
    // Drops every pair of the fixture (it left the world or starts afresh).
    void forget(const FixtureTag& tag);
    // Records that the two fixtures touch now (a mover stopped where it met the other).
    void markTouching(const FixtureTag& a, const FixtureTag& b) { touch(a, b); }
    // Whether the two fixtures touched at the end of the last step (trigger pairs only).
    bool touching(const FixtureTag& a, const FixtureTag& b) const;

private:
    struct Pair {
        const FixtureTag* a;
        const FixtureTag* b;
    };
    struct Found {
        uint32_t moverId, otherId;  // to order contacts of the same moment
        TriggerContact contact;
    };

    using PairMap = std::unordered_map<uint64_t, Pair>;

    static uint64_t key(const FixtureTag& a, const FixtureTag& b);
    // Records a touching pair, or drops one (returning the next), keeping the sides' counts.
    void touch(const FixtureTag& a, const FixtureTag& b);
    PairMap::iterator untouch(PairMap::iterator it);
    void evaluate(const Mover& m, b2Fixture& other, const Motion& otherMotion);
    void collectCandidates(b2World& world, const Mover& m);

    PairMap touching_;
    std::vector<Pair> touchingNow_;   // pairs with a mover touching at the end of this step
    std::vector<uint64_t> metNow_;    // pairs with a mover that touched at some time in this step
    std::unordered_set<uint64_t> metBefore_;  // and those of the last step
    std::vector<Found> found_;
    std::vector<b2Fixture*> candidates_;
    std::vector<b2AABB> swept_;       // movers' swept boxes, by mover index
    std::vector<bool> moverKnown_;    // movers' pairsKnown, by mover index
};

}  // namespace eng
