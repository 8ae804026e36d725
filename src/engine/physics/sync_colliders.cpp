// Keeping the colliders in step with the scene: each finds its owner and its body, and its shape
// is built again when what it describes changed; then the shapes that moved or changed are this
// step's movers. The stages these steps move a collider through are in detail/collider_state.h.
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_world.h"

namespace eng {
namespace {

// Maps the object's local space into the frame of a body at `pose`.
Affine2 relativeTo(const Pose& pose, const Affine2& world) {
    const float c = pose.q.c, s = pose.q.s;
    const float dx = world.tx - pose.p.x, dy = world.ty - pose.p.y;
    return {c * world.a + s * world.b, -s * world.a + c * world.b,
            c * world.c + s * world.d, -s * world.c + c * world.d,
            c * dx + s * dy,           -s * dx + c * dy};
}

// Whether the object still has the parents it had when its owner was found.
bool sameAncestors(const std::vector<const GameObject*>& known, const GameObject& object) {
    size_t i = 0;
    for (const GameObject* p = object.parent(); p; p = p->parent(), ++i)
        if (i >= known.size() || known[i] != p) return false;
    return i == known.size();
}

}  // namespace

void PhysicsWorld::findOwner(ColliderState& c) {
    c.ancestors.clear();
    GameObject& object = c.collider->gameObject();
    RigidbodyState* owner = nullptr;
    for (GameObject* o = &object; o; o = o->parent()) {
        if (o != &object) c.ancestors.push_back(o);
        if (!owner) owner = rigidbodyOn(*o);
    }
    setOwner(c, owner);
}

void PhysicsWorld::syncCollider(ColliderState& c) {
    const bool moved = readPlace(c);
    BodyState& target = bodyFor(c);
    if (c.body != &target) {
        dropShape(c);
        c.body = &target;
    }
    c.searched.nonStatic = c.owner && !c.owner->component->isStatic();
    // Its body turned static or moving (which of its pairs count changed), or was teleported
    // (what it touches where it landed is decided afresh).
    if (target.stage == BodyStage::Renewed && c.stage == ColliderStage::Standing)
        c.stage = ColliderStage::Renewed;
    rebuildShape(c, target, moved);
}

bool PhysicsWorld::readPlace(ColliderState& c) {
    const GameObject& object = c.collider->gameObject();
    // Most colliders stand still: their place, owner and shape are read again only when their
    // object (or an ancestor) moved or changed parents, or their fields changed.
    const bool moved = c.stage == ColliderStage::Joined || c.worldVersion != object.worldVersion();
    if (ownersDirty_ || c.stage == ColliderStage::Joined || c.stage == ColliderStage::Orphaned ||
        (moved && !sameAncestors(c.ancestors, object)))
        findOwner(c);
    if (moved) {
        c.world = object.localToWorld();
        c.pose = Pose::of(c.world);
        c.worldVersion = object.worldVersion();
    }
    return moved;
}

BodyState& PhysicsWorld::bodyFor(ColliderState& c) {
    if (c.owner) {
        // If it falls back on a body of its own later, that starts afresh.
        if (c.own.stage == BodyStage::Spawned) c.own.stage = BodyStage::None;
        if (c.own.made()) {
            if (c.body == &c.own) dropShape(c);
            destroyBody(c.own);
        }
        return c.owner->body;
    }
    // A solid needs a Box2D body to be collided with; a trigger is found by our own search.
    const Collider& collider = *c.collider;
    const bool inBox2D = !collider.isTrigger;
    if (c.own.made() && (c.own.body != nullptr) != inBox2D) {
        if (c.body == &c.own) dropShape(c);
        destroyBody(c.own);
    }
    c.own.object = &collider.gameObject();
    c.own.world = c.world;
    follow(c.own, c.pose, b2_staticBody, 1.0f, inBox2D);
    placeIfJumped(c.own, collider.gameObject());
    return c.own;
}

void PhysicsWorld::rebuildShape(ColliderState& c, BodyState& target, bool moved) {
    const Collider& collider = *c.collider;
    // Box2D needs the shape as a fixture only to weigh a dynamic body (frozen or not) or to
    // collide with a solid; a trigger on a body that follows its object (a bullet) is found by
    // our own search alone.
    const bool asFixture =
        !collider.isTrigger || (c.owner && c.owner->component->bodyType == RigidbodyType::Dynamic);
    const bool sameKind = c.shaped() && (c.fixture != nullptr) == asFixture;
    // Unmoved, its object keeps its place in its body's frame too (a body moves only with its
    // object, which is the collider's or an ancestor).
    if (sameKind && !moved && collider.fieldsAsDescribed()) return;
    scratch_.clear();
    collider.describe(relativeTo(target.seen, c.world), scratch_);
    scratch_.trigger = collider.isTrigger;
    if (sameKind && scratch_.sameAs(c.built)) return;
    if (!scratch_.buildable()) {
        // Scaled to nothing (or bad points set at run time): it takes no part until it is whole.
        if (c.shaped()) {
            dropShape(c);
            triggers_.forget(c.searched);
        }
        c.body = &target;
        c.stage = ColliderStage::Shapeless;
        return;
    }
    if (c.fixture) {
        c.fixture->GetBody()->DestroyFixture(c.fixture);
        c.fixture = nullptr;
    }
    if (asFixture) {
        b2Body& body = *target.body;
        c.ownShape.reset();
        c.fixture = createFixture(body, scratch_, reinterpret_cast<uintptr_t>(&c.searched));
        c.searched.geometry = c.fixture->GetShape();
        if (body.GetType() == b2_dynamicBody) ensureInertia(body);
    } else {
        c.ownShape = buildShape(scratch_);
        c.searched.geometry = c.ownShape.get();
    }
    c.searched.sensor = scratch_.trigger;
    c.searched.body = &target;
    triggers_.place(c.searched);
    c.built = scratch_;
    // Pairs it touched on its old body or with its old shape stay known: a collider that changes
    // body or size is not reported again to what it already touched.
    c.stage = ColliderStage::Renewed;
}

void PhysicsWorld::findMovers() {
    movers_.clear();
    for (ColliderState* c : colliders_.all()) {
        if (!c->shaped()) continue;
        const BodyState& b = *c->body;
        const bool renewed = c->stage == ColliderStage::Renewed;
        if (!renewed && !b.movedThisStep()) continue;
        Mover m;
        m.shape = &c->searched;
        m.motion.to = b.transform();
        m.motion.toAngle = b.angle();
        m.motion.from = b.prevXf;
        m.motion.fromAngle = b.prevAngle;
        m.motion.localCenter = b.localCenter();
        m.pairsKnown = !renewed;
        movers_.push_back(m);
    }
}

}  // namespace eng
