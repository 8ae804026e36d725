#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace eng {

Component::Component() : slotId_(detail::SlotTable<Component>::instance().add(this)) {}

Component::~Component() { detail::SlotTable<Component>::instance().remove(slotId_); }

ComponentHandle::ComponentHandle(Component* component) {
    if (component) id_ = component->slotId_;
}

Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!awoken_ || !object_->activeInHierarchy()) return;
    if (enabled) {
        OnEnable();
    } else {
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

void Component::invoke(const std::string& action, float delay) {
    engine().invoke(*this, action, delay);
}

}  // namespace eng
