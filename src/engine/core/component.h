// The base of every behaviour attached to a scene object. The engine calls the five steps:
// Awake when the component is created (once its object is active), Start once before its first
// frame update, Update every frame, FixedUpdate every physics step, OnTriggerEnter when another
// collider begins to overlap one of the object's triggers.
#pragma once

#include <string>

#include "engine/core/handle.h"

namespace eng {

class Engine;
class GameObject;
class Collider;
class Routine;
struct TypeInfo;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // Engine components use these to keep their systems in step (physics bodies, widgets).
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    // A disabled component gets no steps but keeps its data.
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a timed routine owned by this component; it runs at once up to its first wait.
    void startRoutine(Routine routine);
    // Calls this component's own action `action` (by its registered name) `delay` game seconds later.
    void invoke(const std::string& action, float delay);

    template <class T>
    T* getComponent() const;

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneBuilder;
    friend class ComponentHandle;
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    detail::SlotTable<Component>::Id slotId_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool removeThisFrame_ = false;
    uint64_t serial_ = 0;  // creation order, for start steps
};

}  // namespace eng

#include "engine/core/object.h"

namespace eng {
template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
}  // namespace eng
