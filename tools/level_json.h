// JSON helpers of the level tool: the error every bad input raises (naming the file and the key),
// a checked reader of one description object, number rounding, and the writer that lays generated
// scenes out for people (short lists and small objects on one line).
#pragma once

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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
inline Json readJsonFile(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw DescriptionError(file, "cannot open the file");
    Json j = Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw DescriptionError(file, "not valid JSON");
    return j;
}

// Rounds to 4 decimals (a tenth of a millimetre on a 10-unit ring) so output stays stable.
inline double round4(double x) {
    const double v = std::round(x * 1e4) / 1e4;
    return v == 0 ? 0.0 : v;  // no "-0.0" in files
}

// A number as people write it ("3.2", not "3.200000").
inline std::string shortNumber(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

// The keys of one description object, read with their types and ranges checked. `path` is the
// object's own key ("rings[2]", "launcher"; empty at the top) so messages name the full key.
class Fields {
public:
    Fields(std::string file, const Json& object, std::string path,
           const std::set<std::string>& allowed)
        : file_(std::move(file)), object_(object), path_(std::move(path)) {
        if (!object_.is_object())
            throw DescriptionError(file_, path_.empty() ? "(top)" : path_, "expected an object");
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!allowed.count(it.key()))
                fail(it.key(), "unknown key (known: " + joined(allowed) + ")");
    }

    const std::string& file() const { return file_; }
    std::string key(const std::string& k) const { return path_.empty() ? k : path_ + "." + k; }
    bool has(const std::string& k) const { return object_.contains(k); }
    [[noreturn]] void fail(const std::string& k, const std::string& what) const {
        throw DescriptionError(file_, key(k), what);
    }

    int integer(const std::string& k, int lo, int hi,
                std::optional<int> fallback = std::nullopt) const {
        const std::string kind =
            "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        const Json* v = find(k, kind, fallback.has_value());
        if (!v) return *fallback;
        if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
            fail(k, "expected " + kind + ", got " + v->dump());
        return v->get<int>();
    }
    double number(const std::string& k, double lo, double hi,
                  std::optional<double> fallback = std::nullopt) const {
        const std::string kind = "a number from " + shortNumber(lo) + " to " + shortNumber(hi);
        const Json* v = find(k, kind, fallback.has_value());
        if (!v) return *fallback;
        if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi)
            fail(k, "expected " + kind + ", got " + v->dump());
        return v->get<double>();
    }
    bool flag(const std::string& k, bool fallback) const {
        const Json* v = find(k, "true or false", true);
        if (!v) return fallback;
        if (!v->is_boolean()) fail(k, "expected true or false, got " + v->dump());
        return v->get<bool>();
    }
    std::string text(const std::string& k,
                     std::optional<std::string> fallback = std::nullopt) const {
        const Json* v = find(k, "a string", fallback.has_value());
        if (!v) return fallback.value_or(std::string());
        if (!v->is_string() || v->get<std::string>().empty())
            fail(k, "expected a non-empty string, got " + v->dump());
        return v->get<std::string>();
    }
    // A list (empty when the key is absent).
    const Json& list(const std::string& k) const {
        static const Json empty = Json::array();
        const Json* v = find(k, "a list", true);
        if (!v) return empty;
        if (!v->is_array()) fail(k, "expected a list, got " + v->dump());
        return *v;
    }
    // The raw value of a key that must be there.
    const Json& raw(const std::string& k) const { return *find(k, "a value", false); }
    // An [x, y] pair (the fallback when absent).
    std::pair<double, double> pair(const std::string& k, std::pair<double, double> fallback) const {
        const Json* v = find(k, "[x, y]", true);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            fail(k, "expected [x, y], got " + v->dump());
        return {(*v)[0].get<double>(), (*v)[1].get<double>()};
    }

private:
    const Json* find(const std::string& k, const std::string& kind, bool optional) const {
        if (object_.contains(k)) return &object_[k];
        if (!optional) fail(k, "missing (" + kind + ")");
        return nullptr;
    }
    static std::string joined(const std::set<std::string>& names) {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
        return out;
    }

    std::string file_;
    const Json& object_;
    std::string path_;
};

// ---------------------------------------------------------------------------------------------
// The scene writer: nlohmann's dump puts every number of every vector on its own line, which
// makes generated scenes four times longer and their diffs hard to read.

namespace detail {
constexpr size_t kInlineWidth = 100;

inline bool isFlat(const Json& v) {
    if (v.is_array() || v.is_object()) {
        for (const auto& e : v)
            if (e.is_array() || e.is_object()) return false;
    }
    return true;
}

inline std::string inlined(const Json& v) {
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].dump();
        return out + "]";
    }
    if (v.is_object()) {
        std::string out = "{ ";
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it, first = false)
            out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + it.value().dump();
        return out + " }";
    }
    return v.dump();
}

inline void write(const Json& v, int depth, std::string& out) {
    const std::string inner(static_cast<size_t>(depth + 1) * 2, ' ');
    const std::string outer(static_cast<size_t>(depth) * 2, ' ');
    const bool container = v.is_array() || v.is_object();
    if (!container || v.empty() || (isFlat(v) && inlined(v).size() <= kInlineWidth)) {
        out += inlined(v);
        return;
    }
    out += v.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it, first = false) {
        out += (first ? "" : ",\n") + inner;
        if (v.is_object()) out += Json(it.key()).dump() + ": ";
        write(it.value(), depth + 1, out);
    }
    out += "\n" + outer + (v.is_array() ? "]" : "}");
}
}  // namespace detail

// The text of a generated file, ending with a newline.
inline std::string layout(const Json& v) {
    std::string out;
    detail::write(v, 0, out);
    return out + "\n";
}

}  // namespace levels
