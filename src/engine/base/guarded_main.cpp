/*
 * Turns escaped exceptions into a status, with a second handler for those that carry no what().
 */
#include "engine/base/guarded_main.h"

#include <cstdio>
#include <exception>

namespace eng {

int runGuarded(const char* program, const std::function<int()>& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: stopped by an unknown error\n", program);
    }
    // Reached only after a catch; work may also return 2 itself, without a message.
    return 2;
}

}  // namespace eng
