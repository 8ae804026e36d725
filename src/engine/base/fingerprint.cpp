/*
 * Folds the bytes into one 64-bit state in order, then prints it zero-padded.
 */
#include "engine/base/fingerprint.h"

#include <cstdint>
#include <cstdio>

namespace eng {

std::string fingerprintOf(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    // Unsigned, so bytes above 127 don't sign-extend into the hash's upper bits.
    for (const unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace eng
