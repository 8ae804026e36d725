// The base of every behaviour attached to a scene object. The engine calls the five steps:
// Awake when the component is created (once its object is active), Start once before its first
// frame update, Update every frame, FixedUpdate every physics step, OnTriggerEnter when another
// collider begins to overlap one of the object's triggers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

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
    // Calls this component's own action `action` (by its registered name) `delay` game seconds
    // later.
    void invoke(const std::string& action, float delay);

    template <class T>
    T* getComponent() const;

    // --- what a component needs of its scene. A scene without it is malformed: each of these
    // raises LoadError naming the file, this component's object and what is missing, so that a
    // broken scene stops with a message instead of a crash.

    // The active object of that name or path ("Main Camera", "Canvas/Pause").
    GameObject& requireObject(std::string_view name) const;
    // The first component of type T on `object`.
    template <class T>
    T& requireComponent(const GameObject& object) const;
    // The first component of type T on this component's own object.
    template <class T>
    T& requireComponent() const {
        return requireComponent<T>(gameObject());
    }
    // The child of `object` at `index`, or the direct child of that name.
    GameObject& requireChild(const GameObject& object, size_t index) const;
    GameObject& requireChild(const GameObject& object, std::string_view name) const;
    // What a reference field (its scene-file name `field`) names.
    GameObject& requireField(const ObjectRef& ref, const char* field) const;
    template <class T>
    T& requireField(const Ref<T>& ref, const char* field) const {
        if (T* found = ref.get()) return *found;
        missingField(field);
    }
    // The resource (a template, a clip) a resource field names.
    template <class R>
    R& requireField(const std::shared_ptr<R>& resource, const char* field) const {
        if (resource) return *resource;
        failLoad("needs its field '" + std::string(field) + "' set to a resource path");
    }
    // Raises LoadError: "FILE: object 'PATH': TYPE WHAT" (`what` reads on from the type's name).
    [[noreturn]] void failLoad(const std::string& what) const;
    // The same for what the scene around the component should hold (SceneDependencyError).
    [[noreturn]] void failNeedsScene(const std::string& what) const;

private:
    [[noreturn]] void missingComponent(const GameObject& object, const std::type_info& type) const;
    [[noreturn]] void missingField(const char* field) const;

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
template <class T>
T& Component::requireComponent(const GameObject& object) const {
    if (T* found = object.getComponent<T>()) return *found;
    missingComponent(object, typeid(T));
}
}  // namespace eng
