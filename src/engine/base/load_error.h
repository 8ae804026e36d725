// The error a scene, template or asset file raises: one message that names the file, the
// object path and the field. A scene that lacks what its components need is a broken file too.
// Names and values quoted from the file ('...') are cut short, so that no message grows with a
// long name the file holds.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace eng {

// `text` cut to at most `bytes` on a character boundary of UTF-8, with "..." after a cut: how a
// message quotes what a file holds.
std::string cutShort(const std::string& text, size_t bytes);

class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string& message) : std::runtime_error(shortened(message)) {}

    // `message` with each quoted part longer than about 60 bytes cut to "...", and the whole
    // kept to one short line.
    static std::string shortened(const std::string& message);
};

// A component found nothing of a name it looks up in the scene around it: a scene without it is
// malformed, but a template checked on its own only lacks the scene it is meant for.
class SceneDependencyError : public LoadError {
public:
    explicit SceneDependencyError(const std::string& message) : LoadError(message) {}
};

// A checked handle used while it names nothing (never set, or its object removed): the scene did
// not hold what a component counted on. The engine adds which component it was.
class EmptyReferenceError : public LoadError {
public:
    EmptyReferenceError()
        : LoadError("it used a reference that names no object (not set, or removed)") {}
};

}  // namespace eng
