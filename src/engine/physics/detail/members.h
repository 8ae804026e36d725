// The physics world's records of one kind (colliders, bodies, hinges) in the order they joined.
// Leaving costs no search: the member's entry is cleared, and the gaps are closed, keeping the
// order, the next time the list is read. Each step goes through them in this order (bodies and
// fixtures are made in it), so it must not change as members come and go.
#pragma once

#include <cstddef>
#include <vector>

namespace eng {

// `SlotOf` gives the member's own record of its entry's index.
template <class T, size_t& (*SlotOf)(T&)>
class Members {
public:
    void add(T& item) {
        SlotOf(item) = items_.size();
        items_.push_back(&item);
    }
    // `item` must be a member.
    void remove(T& item) {
        items_[SlotOf(item)] = nullptr;
        ++gaps_;
    }
    // Every member, in the order they joined.
    const std::vector<T*>& all() {
        if (gaps_ > 0) close();
        return items_;
    }

private:
    void close() {
        size_t kept = 0;
        for (T* item : items_) {
            if (!item) continue;
            SlotOf(*item) = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
        gaps_ = 0;
    }

    std::vector<T*> items_;
    size_t gaps_ = 0;
};

}  // namespace eng
