#include "engine/core/binding.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace eng {

void Binding::invoke(const PointerEventData* event) const {
    GameObject* object = target.get();
    if (!object || !action) return;
    for (auto& c : object->components()) {
        if (&c->type() == type) {
            Engine::StepScope scope(object->engine(), *c);
            action->call(*c, event);
            return;
        }
    }
}

void invokeAll(const std::vector<Binding>& bindings, const PointerEventData* event) {
    // A binding may load a scene or remove objects; those take effect later, so the list stays
    // valid.
    for (const auto& b : bindings) b.invoke(event);
}

}  // namespace eng
