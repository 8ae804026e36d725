// Records of one kind (colliders, bodies, hinges) addressed by PhysicsId, as Box2D keeps its
// bodies and shapes: a freed slot is used again under a new generation, so an old id finds
// nothing. Records never move while they live (the pair lists and broad phase point at them).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/physics/physics_id.h"

namespace eng {

template <class T>
class Slots {
public:
    // A new record, as T{} makes it, and its id.
    PhysicsId make() {
        PhysicsId id;
        if (free_.empty()) {
            id.index = static_cast<uint32_t>(records_.size());
            records_.emplace_back();
            generations_.push_back(1);
        } else {
            id.index = free_.back();
            free_.pop_back();
        }
        id.generation = generations_[id.index];
        return id;
    }
    // The record of `id`; nullptr for no id or one whose record was freed.
    T* find(PhysicsId id) {
        return id.valid() && id.index < records_.size() && generations_[id.index] == id.generation
                   ? &records_[id.index]
                   : nullptr;
    }
    const T* find(PhysicsId id) const { return const_cast<Slots*>(this)->find(id); }
    // Ends the record of `id` (which must be live): its slot is emptied for a later one.
    void free(PhysicsId id) {
        records_[id.index] = T{};
        ++generations_[id.index];
        free_.push_back(id.index);
    }

private:
    std::deque<T> records_;
    std::vector<uint32_t> generations_;
    std::vector<uint32_t> free_;
};

}  // namespace eng
