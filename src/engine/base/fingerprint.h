// A short fingerprint of some bytes (FNV-1a, 64 bits, as 16 hex digits): stable across platforms
// and runs, no dependency. It tells a changed file or level from the one a record was made on; it
// is no defence against someone who means to forge one.
#pragma once

#include <string>

namespace eng {

std::string fingerprintOf(const std::string& bytes);

}  // namespace eng
