// The error a scene, template or asset file raises: one message that names the file, the
// object path and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace eng
