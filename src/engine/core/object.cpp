/*
 * Implements the scene tree: parents own their children and components, while handles refer to
 * objects through slot tables. World transforms are computed on demand from local values and
 * cached; a change marks the object and its descendants dirty, and updateWorld rebuilds from the
 * parent down. Changes to structure, tags or activity are reported to the Engine, which owns the
 * roots. While the engine is building, activation calls are held back, so objects are not
 * activated half made.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace eng {

// Ids count up from 1 in order of first use, leaving 0 to mean an unknown tag when `create` is
// false. The table is shared by the whole process and never shrinks, so an id stays valid. The
// transparent comparator lets a lookup run without building a string.
uint32_t tagIdOf(std::string_view tag, bool create) {
    static std::map<std::string, uint32_t, std::less<>> ids;
    auto it = ids.find(tag);
    if (it != ids.end()) return it->second;
    if (!create) return 0;
    const uint32_t id = static_cast<uint32_t>(ids.size()) + 1;
    ids.emplace(std::string(tag), id);
    return id;
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine),
      name_(std::move(name)),
      tagId_(tagIdOf("Untagged")),
      slotId_(detail::SlotTable<GameObject>::instance().add(this)),
      removeAt_(std::numeric_limits<double>::infinity()) {}

// A null object leaves the id at zero, which is the empty handle.
ObjectRef::ObjectRef(GameObject* object) {
    if (object) id_ = object->slotId_;
}

GameObject::~GameObject() {
    // Children and components go first, so that their handles are dead before ours.
    children_.clear();
    components_.clear();
    // Releasing the slot raises its generation, say from 1 to 2, so old handles test empty even
    // after another object reuses the same index.
    detail::SlotTable<GameObject>::instance().remove(slotId_);
}

// The nearest ancestor with a file of its own decides, starting with the object itself; without
// one, the scene's file applies.
const std::string& GameObject::file() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->file_) return *o->file_;
    return engine_->sceneFile();
}

void GameObject::setTag(std::string tag) {
    // The id is taken first because the next line moves the string away.
    tagId_ = tagIdOf(tag);
    tag_ = std::move(tag);
    engine_->lookupsChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// The flag can change without any effect in the scene: under an inactive ancestor both before and
// after are inactive, so neither engine call is made, though the trace still records the change.
// During building only the flag and the lookups are updated.
void GameObject::setActive(bool active) {
    if (active == active_) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    engine_->lookupsChanged();
    if (engine_->building_) return;
    engine_->trace().emit(active ? "show" : "hide", {{"object", name_}});
    const bool isActive = activeInHierarchy();
    if (!wasActive && isActive) engine_->objectActivated(*this);
    if (wasActive && !isActive) engine_->objectDeactivated(*this);
}

Affine2 GameObject::localMatrix() const {
    // Sine and cosine are recomputed only when the angle differs from the one they were made for,
    // so moving or scaling an object costs no trigonometry.
    if (localRotation_ != cachedRotation_) {
        cachedRotation_ = localRotation_;
        cachedCos_ = std::cos(localRotation_ * kDegToRad);
        cachedSin_ = std::sin(localRotation_ * kDegToRad);
    }
    const float cs = cachedCos_, sn = cachedSin_;
    // The first pair is the local x axis, the second the y axis, the last the offset. A rotation
    // of 90 degrees with scale (2, 3) gives roughly (0, 2), (-3, 0).
    return {cs * localScale_.x, sn * localScale_.x, -sn * localScale_.y,
            cs * localScale_.y, localPosition_.x,   localPosition_.y};
}

// The matrix covers x and y only, so depth is composed separately up the chain: a local z of 1
// under a root at z 5 with z scale 2 gives 5 + 2 * 1 = 7.
void GameObject::updateWorld() const {
    world_ = parent_ ? parent_->localToWorld() * localMatrix() : localMatrix();
    float z = localPosition_.z;
    for (const GameObject* o = parent_; o; o = o->parent_)
        z = o->localPosition_.z + o->localScale_.z * z;
    worldZ_ = z;
    worldDirty_ = false;
}

void GameObject::markMoved() {
    worldDirty_ = true;
    ++worldVersion_;
    // A dirty child can be skipped because its descendants are dirty too: rebuilding an object
    // goes through its parent's matrix first, so none is clean below a dirty one. The version
    // therefore counts changes since the last rebuild, not individual moves.
    for (auto& c : children_)
        if (!c->worldDirty_) c->markMoved();
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocal(localPosition_, world);
        return;
    }
    const Vec2 local = parent_->localToWorld().inverse().apply(world.xy());
    // Undoes the depth rule of updateWorld: world z 7 under a parent at 5 with z scale 2 stores (7
    // - 5) / 2 = 1. With a parent scale of 0 there is nothing to divide by, and the world value is
    // stored as it is.
    const float parentZ = parent_->position().z;
    const float parentScaleZ = parent_->lossyScale().z;
    setLocal(
        localPosition_,
        Vec3{local.x, local.y, parentScaleZ != 0 ? (world.z - parentZ) / parentScaleZ : world.z});
}

float GameObject::rotation() const {
    return localToWorld().rotationDegrees();
}

void GameObject::setRotation(float worldDegrees) {
    if (!parent_) {
        setLocal(localRotation_, worldDegrees);
        return;
    }
    // The local x axis must map onto the wanted world direction: pull that direction back
    // through the parent's map (this handles mirrored parents), then undo a mirrored own x.
    const Vec2 wanted{std::cos(worldDegrees * kDegToRad), std::sin(worldDegrees * kDegToRad)};
    const Vec2 local = parent_->localToWorld().inverse().applyVector(wanted);
    float degrees = std::atan2(local.y, local.x) * kRadToDeg;
    // A negative x scale points the drawn x axis the opposite way, so an answer of 30 degrees must
    // be stored as 210 before wrapping.
    if (localScale_.x < 0) degrees += 180.0f;
    setLocal(localRotation_, wrapDegrees(degrees));
}

// The matrix shows that an object is mirrored but not along which axis, so the sign is put on y.
// An unrotated scale of (-2, 3) has determinant -6 and reads as (2, -3). The z scale is the plain
// product up the chain and keeps its sign.
Vec3 GameObject::lossyScale() const {
    const Affine2 m = localToWorld();
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    if (m.determinant() < 0) sy = -sy;
    float sz = localScale_.z;
    for (const GameObject* p = parent_; p; p = p->parent_) sz *= p->localScale_.z;
    return {sx, sy, sz};
}

void GameObject::teleport(Vec3 world) {
    setPosition(world);
    // Its children jump with it: each carries the count, so a system reads only the object it
    // follows.
    auto bump = [](GameObject& o, auto& self) -> void {
        ++o.jumps_;
        for (auto& c : o.children_) self(*c, self);
    };
    // The lambda is handed to itself because it cannot call itself by name.
    bump(*this, bump);
}

Vec2 GameObject::right() const {
    const Affine2 m = localToWorld();
    const Vec2 x{m.a, m.b};
    // An x scale of 0 leaves no direction to normalise, so the world x axis is returned instead of
    // dividing by zero.
    const float len = x.length();
    return len > 0 ? x / len : Vec2{1, 0};
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || removed_) return;  // a removed object leaves with its old parent
    for (GameObject* p = parent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own descendant");
    // These are read before detaching because they are all computed through the old parent.
    const bool wasActive = activeInHierarchy();
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    // `me` is the sole owner between the two lists, so the object stays alive while it hangs
    // nowhere.
    std::unique_ptr<GameObject> me = engine_->detach(*this);
    parent_ = parent;
    moved();
    if (parent) {
        parent->children_.push_back(std::move(me));
    } else {
        engine_->attachRoot(std::move(me));
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        if (parent) {
            const Vec3 ps = parent->lossyScale();
            // World scale 6 under a parent scale of 2 stores 3; a parent scale of 0 keeps the
            // world value. The field is written directly, so moved() must follow to drop the
            // cached matrix.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
        } else {
            localScale_ = worldScale;
        }
        moved();
    }
    engine_->structureChanged();
    // Moving an active object under an inactive parent deactivates it without its own flag
    // changing, so the effective state is compared, not the flag.
    const bool isActive = activeInHierarchy();
    if (!engine_->building_) {
        if (!wasActive && isActive) engine_->objectActivated(*this);
        if (wasActive && !isActive) engine_->objectDeactivated(*this);
    }
}

GameObject* GameObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine_->roots_;
    const int from = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from < 0 || from == index) return;
    auto me = std::move(list[from]);
    // `index` is the position in the finished list. Moving A to 2 in [A, B, C] first leaves [B,
    // C], then inserts at the end for [B, C, A].
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(me));
    engine_->structureChanged();
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name_ == childName) return c.get();
    return nullptr;
}

// Takes the first child of a matching name at each level and does not go back to try a namesake.
// An empty path gives the object itself, and a trailing slash is ignored: "Arm/" finds Arm.
GameObject* GameObject::findDescendant(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        at = at->findChild(part);
        if (!at) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    // For messages: a path deeper than a dozen levels keeps its root and its last levels.
    constexpr size_t kShownLevels = 12;
    std::vector<const std::string*> names;
    size_t depth = 0;
    // Names are gathered from the object upwards and stop at the limit, while depth goes on
    // counting. At 15 levels the result is the root, "/.../" and the last 12, built by walking the
    // list backwards.
    for (const GameObject* o = this; o; o = o->parent_, ++depth)
        if (names.size() < kShownLevels) names.push_back(&o->name_);
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    std::string out;
    if (depth > kShownLevels) out = root->name_ + "/.../";
    for (size_t i = names.size(); i-- > 0;) out += *names[i] + (i ? "/" : "");
    return out;
}

Component* GameObject::addComponent(const std::type_info& type) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    assert(info && "component type not registered");
    return addComponent(*info);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.make();
    c->object_ = this;
    c->type_ = &type;
    // The reference stays good after the move, since only the pointer changes hands. The object,
    // the type and the place in the list are all set before the engine hears of the component. The
    // TypeInfo is kept by address, so it must outlive the component.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->componentAdded(ref);
    return &ref;
}

void GameObject::dontDestroyOnLoad() {
    // Made a root first, because clearScene checks the flag on roots alone; on a child it would
    // not prevent removal.
    if (parent_) setParent(nullptr, true);
    survivesLoads_ = true;
}

}  // namespace eng
