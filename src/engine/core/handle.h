// Checked handles to scene objects and components: an index into a slot table plus a generation.
// A handle to something that has been removed tests empty; it never dangles, and reaching
// through an empty one raises EmptyReferenceError instead of following a null pointer.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class GameObject;
class Component;

namespace detail {

// Raises EmptyReferenceError.
[[noreturn]] void emptyReference();

// `item` itself, checked: a handle is reached through only while it names something.
template <class T>
T* reach(T* item) {
    if (!item) emptyReference();
    return item;
}

// One table per kind of thing (objects, components); slot 0 is never used, so a zero handle is
// the empty handle.
template <class T>
class SlotTable {
public:
    struct Id {
        uint32_t index = 0, generation = 0;
    };
    static SlotTable& instance() {
        static SlotTable table;
        return table;
    }
    Id add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].item = item;
        return {index, slots_[index].generation};
    }
    void remove(Id id) {
        if (get(id) == nullptr) return;
        slots_[id.index].item = nullptr;
        ++slots_[id.index].generation;
        free_.push_back(id.index);
    }
    T* get(Id id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.item : nullptr;
    }

private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 1;
    };
    SlotTable() { slots_.push_back({}); }
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace detail

// A handle to a scene object; empty by default and once the object is removed.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object);  // NOLINT: handles convert from the object they name
    GameObject* get() const { return detail::SlotTable<GameObject>::instance().get(id_); }
    GameObject* operator->() const { return detail::reach(get()); }
    GameObject& operator*() const { return *detail::reach(get()); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const {
        return id_.index == o.id_.index && id_.generation == o.id_.generation;
    }

private:
    detail::SlotTable<GameObject>::Id id_;
};

// Untyped handle to a component.
class ComponentHandle {
public:
    ComponentHandle() = default;
    ComponentHandle(Component* component);  // NOLINT
    Component* get() const { return detail::SlotTable<Component>::instance().get(id_); }
    explicit operator bool() const { return get() != nullptr; }

private:
    detail::SlotTable<Component>::Id id_;
};

// A typed handle to a component of type T (or derived from it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component) : handle_(component) {}  // NOLINT
    T* get() const { return static_cast<T*>(handle_.get()); }
    T* operator->() const { return detail::reach(get()); }
    T& operator*() const { return *detail::reach(get()); }
    explicit operator bool() const { return get() != nullptr; }

private:
    ComponentHandle handle_;
};

}  // namespace eng
