// Object and component lifetimes: creation, waking, hiding and showing, and removals, which take
// effect at the end of the frame (or at their scheduled time).
#include <algorithm>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/type_registry.h"

namespace eng {

// The sibling list takes ownership, and the returned pointer only borrows the object. It is
// appended last, so it comes after its siblings in scene order.
GameObject* Engine::createObject(const std::string& name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, name);
    GameObject* raw = object.get();
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    structureChanged();
    return raw;
}

// Only queues the removal; runRemovals carries it out. Null and already removed objects are
// ignored.
void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->removed_) return;
    if (delay <= 0) {
        if (!object->removeThisFrame_) {
            object->removeThisFrame_ = true;
            removalsThisFrame_.push_back(object);
        }
        return;
    }
    const double at = time_ + delay;
    // An infinite removeAt_ means the object is not in the scheduled list yet, so it is listed
    // once however often it is scheduled. At time 10, a delay of 5 lists it for 15, a later delay
    // of 2 only lowers that to 12, and a delay of 8 changes nothing.
    if (at < object->removeAt_) {
        if (object->removeAt_ == std::numeric_limits<double>::infinity())
            scheduledRemovals_.push_back(object);
        object->removeAt_ = at;
    }
}

void Engine::destroy(Component* component) {
    if (!component || component->removeThisFrame_) return;
    component->removeThisFrame_ = true;
    componentRemovals_.push_back(component);
}

// Does not take the object out of an old parent's list; ownership must already have been released,
// as detach does.
void Engine::attachRoot(std::unique_ptr<GameObject> object) {
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
    structureChanged();
}

// Hands ownership to the caller: dropping the result frees the object and its children. The order
// of the remaining siblings is kept, and null comes back if the object is not in the list its
// parent_ points to.
std::unique_ptr<GameObject> Engine::detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &object) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            object.parent_ = nullptr;
            structureChanged();
            return owned;
        }
    }
    return nullptr;
}

void Engine::componentAdded(Component& c) {
    c.serial_ = nextSerial_++;
    pendingStart_.push_back(&c);
    structureChanged();
    // While building_ is set, or under a hidden object, the component stays unwoken and
    // activateTree wakes it later. It is queued for Start either way, and runStartSteps holds it
    // back until it is awake, enabled and active.
    if (!building_ && c.object_->activeInHierarchy()) {
        // Set before Awake runs, so that an activation triggered from inside Awake does not wake
        // it a second time.
        c.awoken_ = true;
        StepScope scope(*this, c);
        c.Awake();
        if (c.enabled_) c.OnEnable();
    }
}

void Engine::wake(GameObject& root) {
    activateTree(root, false);
}

// With `reenable` false, only components never woken before hear anything; with true, those
// already awake hear OnEnable again because their object is being shown. A hidden object ends the
// descent, so its subtree stays as it is until shown itself.
void Engine::activateTree(GameObject& root, bool reenable) {
    if (!root.active_) return;
    ObjectRef keep(&root);
    // Components may add components or objects, or re-parent objects, while they wake: walk the
    // components by index and the children from a snapshot, so that none is skipped.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        StepScope scope(*this, c);
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (c.enabled_ && keep) c.OnEnable();
        } else if (reenable && c.enabled_) {
            c.OnEnable();
        }
    }
    std::vector<GameObject*> children;
    children.reserve(root.children_.size());
    for (auto& child : root.children_) children.push_back(child.get());
    for (GameObject* child : children) activateTree(*child, reenable);
}

void Engine::objectActivated(GameObject& o) {
    activateTree(o, true);
}

void Engine::objectDeactivated(GameObject& o) {
    auto disable = [](GameObject& obj, auto& self) -> void {
        if (!obj.active_ && obj.parent_) return;  // was hidden already
        for (auto& c : obj.components_)
            if (c->awoken_ && c->enabled_) c->OnDisable();
        for (auto& child : obj.children_)
            if (child->active_) self(*child, self);
    };
    // The object itself is handled outside the helper, which turns back at a hidden object with a
    // parent. Subtrees that were already hidden are skipped, so their components do not hear
    // OnDisable twice.
    for (auto& c : o.components_)
        if (c->awoken_ && c->enabled_) c->OnDisable();
    for (auto& child : o.children_)
        if (child->active_) disable(*child, disable);
    // Hiding an object ends its routines.
    for (auto& r : routines_)
        if (!r.done && (!r.object || !r.object->activeInHierarchy())) r.done = true;
}

void Engine::removeNow(GameObject& object) {
    if (object.removed_) return;
    // Systems are told before any OnDestroy runs, and only about the top object, so a system that
    // tracks children has to walk them itself.
    for (auto& s : systems_) s->objectRemoved(object);
    auto markAndEnd = [](GameObject& o, auto& self) -> void {
        // Marked before its components hear OnDestroy, so a destroy or removeNow on the same
        // object from there does nothing. Parents end before their children.
        o.removed_ = true;
        for (auto& c : o.components_)
            if (c->awoken_) c->OnDestroy();
        for (auto& child : o.children_)
            if (!child->removed_) self(*child, self);
    };
    markAndEnd(object, markAndEnd);
    // It leaves its sibling list at the next sweep, which passes over each list once however
    // many of its objects go: a search per removal made clearing a large scene quadratic.
    if (GameObject* parent = object.parent_) {
        if (!parent->sweepChildren_) {
            parent->sweepChildren_ = true;
            sweepParents_.push_back(parent);
        }
    } else {
        sweepRoots_ = true;
    }
}

void Engine::sweepRemoved() {
    std::vector<std::unique_ptr<GameObject>> gone;
    // Closes the gaps in one pass and keeps the order. For A, X, B with X removed, X moves to
    // `gone`, B moves into slot 1, and the resize to 2 drops only an emptied slot.
    auto sweep = [&gone](std::vector<std::unique_ptr<GameObject>>& list) {
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i]->removed_) {
                gone.push_back(std::move(list[i]));
            } else if (kept != i) {
                list[kept++] = std::move(list[i]);
            } else {
                ++kept;
            }
        }
        list.resize(kept);
    };
    // Parents are destroyed only below, so every one listed is still there; a removed parent
    // takes its children with it.
    for (GameObject* parent : sweepParents_) {
        parent->sweepChildren_ = false;
        if (!parent->removed_) sweep(parent->children_);
    }
    sweepParents_.clear();
    if (sweepRoots_) sweep(roots_);
    sweepRoots_ = false;
    if (!gone.empty()) structureChanged();
    // Objects are freed only here, once all lists are whole again and the version has been raised,
    // so no destructor runs while a list is half compacted.
    gone.clear();
}

void Engine::runRemovals() {
    // Scheduled removals whose time has come, earliest first; then those asked for this frame.
    std::vector<GameObject*> due;
    size_t waiting = 0;
    // Compacts the list in place: `waiting` never passes the entry being read. Objects freed
    // meanwhile give null and drop out.
    for (ObjectRef& r : scheduledRemovals_) {
        GameObject* o = r.get();
        if (!o) continue;
        if (o->removeAt_ <= time_ + kTimeEpsilon) {
            due.push_back(o);
        } else {
            scheduledRemovals_[waiting++] = r;
        }
    }
    scheduledRemovals_.resize(waiting);
    // Stable, so objects due at the same time go in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](GameObject* a, GameObject* b) { return a->removeAt_ < b->removeAt_; });
    std::vector<ObjectRef> order(due.begin(), due.end());
    for (auto& r : removalsThisFrame_) order.push_back(r);
    // Emptied before the loop, so that a destroy called from an OnDestroy is queued for the next
    // frame's removals instead of being lost.
    removalsThisFrame_.clear();
    for (auto& r : order) {
        GameObject* o = r.get();
        // An object can be in both lists, or below one removed earlier in this loop; removed_ lets
        // it end only once.
        if (!o || o->removed_) continue;
        trace_.emit("remove", {{"name", o->name_}});
        removeNow(*o);
    }
    // Sweeping first frees the removed objects with their components, so handles to those
    // components give null below and they do not hear OnDestroy twice.
    sweepRemoved();

    std::vector<ComponentHandle> components;
    components.swap(componentRemovals_);
    for (auto& h : components) {
        Component* c = h.get();
        if (!c) continue;
        // A component that never woke hears neither call. One already disabled or hidden has had
        // its OnDisable, so it hears only OnDestroy.
        if (c->awoken_) {
            if (c->enabled_ && c->object_->activeInHierarchy()) c->OnDisable();
            c->OnDestroy();
        }
        auto& list = c->object_->components_;
        // Frees the component. The structureChanged after it makes refreshOrder rebuild the update
        // lists, which hold raw pointers, before they are used again.
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
            list.end());
        structureChanged();
    }
}

}  // namespace eng
