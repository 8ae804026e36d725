// JSON helpers of the level tool: the error every bad input raises (naming the file and the key),
// a checked reader of one description object, number rounding, and the writer that lays generated
// files out for people (short lists and small objects on one line).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace levels {

using Json = nlohmann::ordered_json;

// One clear message: "<file>: key '<key>': <what>" (or "<file>: <what>" for the whole file).
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(const std::string& file, const std::string& key, const std::string& what)
        : std::runtime_error(file + ": key '" + key + "': " + what) {}
    DescriptionError(const std::string& file, const std::string& what)
        : std::runtime_error(file + ": " + what) {}
};

// Reads a JSON file; a missing or broken file is a DescriptionError.
Json readJsonFile(const std::string& file);

// A value as a message quotes it. Written through the plain JSON type, as the fingerprint is:
// the game links the tool, and one writer for both types keeps the page's program small.
std::string shown(const Json& v);

// Rounds to 4 decimals (a tenth of a millimetre on a 10-unit ring) so output stays stable.
double round4(double x);

// A number as people write it ("3.2", not "3.200000").
std::string shortNumber(double x);

// The keys of one description object, read with their types and ranges checked. `path` is the
// object's own key ("rings[2]", "launcher"; empty at the top) so messages name the full key.
class Fields {
public:
    // Raises a DescriptionError when `object` is not an object or holds a key not in `allowed`.
    Fields(std::string file, const Json& object, std::string path,
           const std::set<std::string>& allowed);

    const std::string& file() const { return file_; }
    // The full key of `k` ("rings[2].radius").
    std::string key(const std::string& k) const { return path_.empty() ? k : path_ + "." + k; }
    bool has(const std::string& k) const { return object_.contains(k); }
    [[noreturn]] void fail(const std::string& k, const std::string& what) const;

    // A whole number from lo to hi (the fallback when absent; required without one).
    int integer(const std::string& k, int lo, int hi,
                std::optional<int> fallback = std::nullopt) const;
    // A number from lo to hi (the fallback when absent; required without one).
    double number(const std::string& k, double lo, double hi,
                  std::optional<double> fallback = std::nullopt) const;
    bool flag(const std::string& k, bool fallback) const;
    // A non-empty string (the fallback when absent; required without one).
    std::string text(const std::string& k,
                     std::optional<std::string> fallback = std::nullopt) const;
    // A list (empty when the key is absent).
    const Json& list(const std::string& k) const;
    // The raw value of a key that must be there.
    const Json& raw(const std::string& k) const { return *find(k, "a value", false); }
    // An [x, y] pair (the fallback when absent).
    std::pair<double, double> pair(const std::string& k, std::pair<double, double> fallback) const;

private:
    const Json* find(const std::string& k, const std::string& kind, bool optional) const;

    std::string file_;
    const Json& object_;
    std::string path_;
};

// The text of a generated file, ending with a newline. nlohmann's dump puts every number of
// every vector on its own line, which makes generated scenes four times longer and their diffs
// hard to read.
std::string formatted(const Json& v);

}  // namespace levels
