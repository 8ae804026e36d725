// Trigger contacts: after each step, every shape that moved or changed is swept from its pose at
// the previous step to its new one against the others, and every trigger pair that began to touch
// on the way is reported, earliest first. Pairs that stay touching are remembered, so each overlap
// is reported once, and again only after the two have separated.
//
// The search keeps its own broad phase, apart from Box2D's: one tree of the shapes on bodies that
// move (kinematic, dynamic) and one of the still ones, each holding the shapes that stand still in
// the step; the step's movers meet each other by their swept boxes. A pair counts only with a
// moving body on one side, so a still shape moved by its script (a ring turned by its parent)
// looks only among the moving ones, and trigger shapes that no Box2D body needs never enter
// Box2D's world at all.
#pragma once

#include <box2d/b2_dynamic_tree.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/detail/sweep.h"

namespace eng {

class Collider;
struct BodyState;

// Where a shape stands in the search's broad phase. TriggerTracker::place puts it in the tree of
// its kind (moving or still), unplace takes it out; a shape that moves (a bullet, a ring turned by
// its script) is set aside at its step (detect) and put back in its tree once it stands again.
enum class Placement : uint8_t {
    Out,     // in no tree: no shape, or it left the world
    Still,   // in the tree of shapes on static bodies
    Moving,  // in the tree of shapes on kinematic and dynamic bodies
    Aside,   // it moved in the last step: in no tree until it stands again
};

// What the contact search knows of a collider's shape.
struct TriggerShape {
    Collider* collider = nullptr;
    uint32_t id = 0;         // unique among the colliders in the world, for pair keys and order
    bool nonStatic = false;  // on a kinematic or dynamic body
    int mover = -1;          // its index among this step's movers, or -1
    mutable int pairs = 0;   // touching pairs it is in, so forgetting one without any is free
    const b2Shape* geometry = nullptr;  // in its body's frame; null while it has none
    bool sensor = false;
    const BodyState* body = nullptr;  // the body it is on (two shapes of one body never pair)
    Placement placement = Placement::Out;
    int proxy = -1;       // Still, Moving: its entry in that tree
    int asideIndex = -1;  // Aside: its index among the shapes set aside
    int children = 1;     // its geometry's children (a chain's edges), counted when placed
    // A shape of several children (an outer ring), where it last stood still when a mover came
    // near (at the pose `boxesAt`): each child's box, and a tree of them, so that a mover looks
    // only at the edges near its path instead of boxing every edge anew at every step.
    mutable std::vector<b2AABB> childBoxes;
    mutable std::unique_ptr<b2DynamicTree> childTree;
    mutable b2Transform boxesAt;
    // The disc about the children's middle that no child's box reaches into (squared radius): a
    // path inside it (a ball within the outer ring) meets no edge, without asking the tree.
    mutable b2Vec2 clearCentre{0, 0};
    mutable float clearRadiusSquared = 0;
};

// A shape that moved or changed in this step.
struct Mover {
    TriggerShape* shape = nullptr;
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
    // Enters the shape into the broad phase where it now stands, or moves it there (also into
    // the other tree when its body turned between still and moving).
    void place(TriggerShape& shape);
    // Takes the shape out of the broad phase.
    void unplace(TriggerShape& shape);
    // Finds the contacts that began in this step, earliest first, and updates the touching pairs.
    // `movers` are this step's movers; every other shape stood still.
    void detect(std::vector<Mover>& movers, std::vector<TriggerContact>& out);
    // Drops every pair of the shape (it left the world or starts afresh).
    void forget(const TriggerShape& shape);
    // A mover stopped at moment `t` of this step where it met `met`: it touches that one now, and
    // of what it met in the step it keeps only what lay before the stop (a bullet that crossed an
    // exploding ball on its way to a wall is not met again by the ball's blast).
    void stopAt(const TriggerShape& shape, float t, const TriggerShape& met);
    // Whether the two shapes touched at the end of the last step (trigger pairs only).
    bool touching(const TriggerShape& a, const TriggerShape& b) const;

private:
    struct Pair {
        const TriggerShape* a;
        const TriggerShape* b;
    };
    struct Found {
        uint32_t moverId, otherId;  // to order contacts of the same moment
        TriggerContact contact;
    };
    using PairMap = std::unordered_map<uint64_t, Pair>;

    static uint64_t key(const TriggerShape& a, const TriggerShape& b);
    // Records a touching pair, or drops one (returning the next), keeping the sides' counts.
    void touch(const TriggerShape& a, const TriggerShape& b);
    PairMap::iterator untouch(PairMap::iterator it);
    // Drops every touching pair of the shape, and the pairs it met in the last step later than
    // moment `t` (all of them for a negative `t`).
    void forgetMetAfter(const TriggerShape& shape, float t);
    void evaluate(const Mover& m, const TriggerShape& other, const Motion& otherMotion);
    // Pairs `m` with the shapes that stood still where its swept box reaches.
    void searchAround(const Mover& m);
    // Pairs the movers whose swept boxes overlap, each pair once.
    void meetMovers(std::vector<Mover>& movers);
    // Pairs two movers whose swept boxes overlap, the one that counts as moving first.
    void pairMovers(const Mover& a, const Mover& b);
    b2DynamicTree& treeOf(const TriggerShape& shape) {
        return shape.placement == Placement::Moving ? moving_ : still_;
    }

    // A shape on the move leaves its tree for the set-aside list, and goes back to it.
    void setAside(TriggerShape& shape);
    void takeOffAside(TriggerShape& shape);

    b2DynamicTree moving_, still_;
    // Shapes that moved in the last step stay out of their tree until they stand again.
    std::vector<TriggerShape*> setAside_;
    PairMap touching_;
    std::vector<Pair> touchingNow_;  // pairs with a mover touching at the end of this step
    // Pairs with a mover that touched at some time in this step, with the moment they first did
    // (0: touching at its start); and those of the last step.
    std::vector<std::pair<uint64_t, float>> metNow_;
    std::unordered_map<uint64_t, float> metBefore_;
    std::vector<Found> found_;
    std::vector<int32> hits_;       // a tree query's answers
    std::vector<int32> nearEdges_;  // a chain's children near a mover's path
    std::vector<b2AABB> swept_;     // movers' swept boxes, by mover index
    std::vector<bool> moverKnown_;  // movers' pairsKnown, by mover index
    std::vector<size_t> byLeft_;    // mover indices by their swept boxes' left edges
};

}  // namespace eng
