/*
 * Registers each component in one shared slot table for its lifetime, and handles hold the slot's
 * id instead of a pointer. Calls that need the engine reach it through the owning object, so they
 * cannot be used in a constructor, where object_ is still null. The require functions return a
 * reference or leave by an exception, and the error text reads both object_ and type_, so both
 * must be set by then.
 */
#include "engine/core/component.h"

#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace eng {

namespace detail {
void emptyReference() {
    throw EmptyReferenceError();
}
}  // namespace detail

Component::Component() : slotId_(detail::SlotTable<Component>::instance().add(this)) {}

// Runs after the derived destructor, so the slot stays registered while a derived class tears
// down.
Component::~Component() {
    detail::SlotTable<Component>::instance().remove(slotId_);
}

// A null component leaves id_ at its default.
ComponentHandle::ComponentHandle(Component* component) {
    if (component) id_ = component->slotId_;
}

Engine& Component::engine() const {
    return object_->engine();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Before Awake or under an inactive object only the flag changes and no hook runs; otherwise
    // the hook already sees the new enabled_ value.
    if (!awoken_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    engine().startRoutine(*this, std::move(routine));
}

void Component::invoke(const std::string& action, float delay) {
    engine().invoke(*this, action, delay);
}

}  // namespace eng

namespace eng {

void Component::failLoad(const std::string& what) const {
    throw LoadError(object_->file() + ": object '" + object_->path() + "': " + type_->name + " " +
                    what);
}

void Component::failNeedsScene(const std::string& what) const {
    throw SceneDependencyError(object_->file() + ": object '" + object_->path() +
                               "': " + type_->name + " " + what);
}

GameObject& Component::requireObject(std::string_view name) const {
    if (GameObject* found = engine().find(name)) return *found;
    // Never returns, which is why no return statement follows; the functions below rely on the
    // same.
    failNeedsScene("needs an active object '" + std::string(name) + "' in the scene");
}

GameObject& Component::requireChild(const GameObject& object, size_t index) const {
    if (GameObject* found = object.child(index)) return *found;
    failLoad("needs a child at index " + std::to_string(index) + " of '" + object.path() +
             "' (it has " + std::to_string(object.childCount()) + ")");
}

GameObject& Component::requireChild(const GameObject& object, std::string_view name) const {
    if (GameObject* found = object.findChild(name)) return *found;
    failLoad("needs a child '" + std::string(name) + "' of '" + object.path() + "'");
}

GameObject& Component::requireField(const ObjectRef& ref, const char* field) const {
    if (GameObject* found = ref.get()) return *found;
    missingField(field);
}

void Component::missingComponent(const GameObject& object, const std::type_info& type) const {
    // A type absent from the registry is reported by its typeid name, whose spelling depends on
    // the compiler.
    const TypeInfo* info = TypeRegistry::instance().find(type);
    failLoad("needs a " + (info ? info->name : std::string(type.name())) + " on '" + object.path() +
             "'");
}

void Component::missingField(const char* field) const {
    failLoad("needs its field '" + std::string(field) + "' set to an object of the scene");
}

}  // namespace eng
