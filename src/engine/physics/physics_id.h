// The handle by which a physics component finds its record in the physics system: a slot and the
// slot's generation when the record was made, so a handle kept past its record's end finds nothing
// instead of a newer record in the same slot.
#pragma once

#include <cstdint>

namespace eng {

struct PhysicsId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no record

    bool valid() const { return generation != 0; }
};

}  // namespace eng
