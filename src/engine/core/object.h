// Scene objects: a name, a tag, an active flag, a local transform, a parent with ordered children,
// and ordered components. Objects are owned by their parent (or by the engine as roots) and are
// removed only by the engine at the end of a frame, so raw pointers stay valid within a frame;
// keep ObjectRef across frames.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"

namespace eng {

class Engine;
struct TypeInfo;

// The number that stands for a tag; equal tags get equal numbers. `create` false: 0 for a tag
// no object has been given yet.
uint32_t tagIdOf(std::string_view tag, bool create = true);

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return *engine_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // The tag as a small number, the same for equal tags (look-ups by tag compare these).
    uint32_t tagId() const { return tagId_; }

    // The object's own flag, and whether it and all its ancestors are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Shows or hides the object; hiding stops its steps and routines and hides its children.
    void setActive(bool active);

    // --- transform: local values relative to the parent, world values composed through parents.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { setLocal(localPosition_, p); }
    float localRotation() const { return localRotation_; }  // degrees about z
    void setLocalRotation(float degrees) { setLocal(localRotation_, degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { setLocal(localScale_, s); }

    Affine2 localMatrix() const;
    Affine2 localToWorld() const {
        if (worldDirty_) updateWorld();
        return world_;
    }
    // World position; z adds up through parents.
    Vec3 position() const {
        if (worldDirty_) updateWorld();
        return {world_.tx, world_.ty, worldZ_};
    }
    void setPosition(Vec3 world);
    float rotation() const;  // world rotation in degrees
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;  // world scale, negative where the composition mirrors
    Vec2 right() const;       // unit vector of the object's x axis in the world
    // Puts the object at a world position as a jump, not a move: systems that follow motion
    // (physics) take it and everything below it to have stood there since their last step, so
    // nothing on the way is met. Other changes to its transform before that step count as part
    // of the jump.
    void teleport(Vec3 world);
    // Counts the jumps of the object and of its ancestors (changes when one is teleported).
    uint32_t jumps() const { return jumps_; }
    // Changes whenever the object's world map may have changed (it or an ancestor was moved,
    // turned, scaled or re-parented), so that a reader can tell cheaply whether to read it again.
    uint32_t worldVersion() const { return worldVersion_; }
    // Turns the object about its own z axis by `degrees`, added to its local rotation.
    void rotate(float degrees) {
        localRotation_ += degrees;
        moved();
    }

    // --- hierarchy
    GameObject* parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: a root), keeping its world placement when asked.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Direct child by name, active or not (nullptr when there is none).
    GameObject* findChild(std::string_view name) const;
    // Descendant by a path of child names separated by '/', active or not.
    GameObject* findDescendant(std::string_view path) const;
    // The path of names from the root, for messages.
    std::string path() const;
    // The scene or template file the object (or its nearest ancestor built from a file) came
    // from; the scene's file for objects made by code at the root.
    const std::string& file() const;

    // --- components
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            // A final type has no kinds of its own: comparing the exact type is the whole test,
            // and far cheaper than a cast (levels look up sprites and colliders every frame).
            if constexpr (std::is_final_v<T>) {
                if (exactType(*c) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(typeid(T)));
    }
    Component* addComponent(const std::type_info& type);
    Component* addComponent(const TypeInfo& type);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marks the object to survive scene loads (it becomes a root first).
    void dontDestroyOnLoad();
    bool survivesLoads() const { return survivesLoads_; }
    // Whether a removal asked for this frame takes it (without its ancestors) at the frame's end.
    bool leavingThisFrame() const { return removeThisFrame_; }

    // The layout rectangle, for objects on an interface canvas.
    std::optional<RectTransform> rect;

private:
    // The exact type of a component: a template, so that its type is looked at where it is used
    // (Component is whole there), not here, where Component is only declared.
    template <class C>
    static const std::type_info& exactType(const C& component) {
        return typeid(component);
    }
    friend class Engine;
    friend class SceneBuilder;
    friend class ObjectRef;
    // Its world map (and its children's) must be worked out again.
    void moved() {
        if (!worldDirty_) markMoved();
    }
    // Sets a local value; the same value, to the bit, moves nothing (scripts re-set transforms
    // every frame, and readers of the world map need not look again).
    template <class T>
    void setLocal(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        moved();
    }
    void markMoved();
    void updateWorld() const;

    Engine* engine_;
    const std::string* file_ = nullptr;  // held by the engine's list of file names
    std::string name_;
    std::string tag_ = "Untagged";
    uint32_t tagId_;
    bool active_ = true;
    bool survivesLoads_ = false;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    // The turn's cosine and sine, kept for the rotation they were worked out for: most objects
    // turn rarely, and every world position needs them for each ancestor.
    mutable float cachedRotation_ = 0, cachedCos_ = 1, cachedSin_ = 0;
    // The world map, kept until the object or an ancestor moves: most objects stand still, and
    // composing the map through every parent on each read was most of a frame's look-ups.
    mutable Affine2 world_;
    mutable float worldZ_ = 0;
    mutable bool worldDirty_ = true;  // when set, so is every descendant's
    uint32_t worldVersion_ = 0;
    Vec3 localScale_{1, 1, 1};
    uint32_t jumps_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    detail::SlotTable<GameObject>::Id slotId_;
    // Earliest game time at which a scheduled removal takes effect; infinity when none.
    double removeAt_;
    bool removeThisFrame_ = false;
    bool removed_ = false;
    bool sweepChildren_ = false;  // some of its children were removed and are still listed
};

template <class T>
T* componentOf(GameObject* object) {
    return object->getComponent<T>();
}

}  // namespace eng
