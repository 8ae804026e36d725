/*
 * Turns a file's text into ordered JSON, checks the values callers ask for, and lays JSON out as
 * text again. Reading goes through readJsonFile, where a KeyPath follows the parser event by
 * event. The result is then wrapped in Fields, whose getters look a key up with find and test its
 * type before returning it. Faults found on the way leave as a DescriptionError through fail or a
 * direct throw. The writer is separate: formatted starts a recursion that chooses one line or
 * several for each value.
 */
#include "level_tool/json.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/base/whole_file.h"

namespace levels {

namespace {

// Where the parser is, as the key of a message ("rings[2].radius"), and the keys each open object
// has given so far: JSON lets a key come twice and keeps only the last, which hides a typo.
class KeyPath {
public:
    // The parser's callback: raises a DescriptionError at a key given twice in one object.
    bool step(const std::string& file, Json::parse_event_t event, const Json& parsed) {
        using Event = Json::parse_event_t;
        // Start and end events push and pop one Level each, so the stack always mirrors the
        // containers open at this point of the text.
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                // Counted before the push, so that the new container takes an index in the list
                // around it and not in itself.
                enterValue();
                levels_.push_back({event == Event::object_start, {}, {}, -1});
                break;
            case Event::object_end:
            case Event::array_end:
                levels_.pop_back();
                break;
            case Event::key: {
                Level& object = levels_.back();
                // Stored before the duplicate test because path() reads it for the message. It
                // also stays in place while the key's value is parsed, which gives deeper paths
                // their prefix.
                object.key = parsed.get<std::string>();
                if (!object.keys.insert(object.key).second)
                    throw DescriptionError(file, path(),
                                           "given twice in one object (JSON would keep only the "
                                           "last)");
                break;
            }
            case Event::value:
                enterValue();
                break;
        }
        // True tells the parser to keep the value; this callback filters nothing out.
        return true;
    }

private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string key;
        // Starts at -1, so the first value of a list becomes index 0.
        long index;
    };
    // A value begins: in a list it takes the next index.
    void enterValue() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().index;
    }
    // Joins the open levels from the outside in. A second "radius" in the second object under
    // "rings" meets the levels "rings", index 1 and "radius", and gives "rings[1].radius".
    std::string path() const {
        std::string out;
        for (const Level& l : levels_) {
            if (l.object)
                out += (out.empty() ? "" : ".") + l.key;
            else if (l.index >= 0)
                out += "[" + std::to_string(l.index) + "]";
        }
        return out;
    }
    std::vector<Level> levels_;
};

}  // namespace

Json readJsonFile(const std::string& file) {
    std::string text;
    if (const std::string problem =
            eng::readWholeFile(file, eng::kMostDataFileBytes, "a level tool's file", text);
        !problem.empty())
        throw DescriptionError(file, "cannot open the file: it " + problem);
    KeyPath keys;
    // The last argument turns syntax errors into a discarded value instead of the library's
    // exception. A DescriptionError thrown by the callback still passes through to the caller.
    Json j = Json::parse(
        text,
        [&](int, Json::parse_event_t event, Json& parsed) {
            return keys.step(file, event, parsed);
        },
        false);
    if (j.is_discarded()) throw DescriptionError(file, "not valid JSON");
    return j;
}

std::string shown(const Json& v) {
    return nlohmann::json(v).dump();
}

double round4(double x) {
    // For -0.00003 the scaled value -0.3 rounds to -0.0, which the next line turns into plain 0.
    const double v = std::round(x * 1e4) / 1e4;
    return v == 0 ? 0.0 : v;  // no "-0.0" in files
}

// The stream's default of six significant digits drops trailing zeros, but also shortens 1234567
// to 1.23457e+06.
std::string shortNumber(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

namespace {

std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

// Only a reference to the object is kept, so the JSON must outlive this reader. The checks use the
// members, since the arguments were moved from.
Fields::Fields(std::string file, const Json& object, std::string path,
               const std::set<std::string>& allowed)
    : file_(std::move(file)), object_(object), path_(std::move(path)) {
    if (!object_.is_object())
        throw DescriptionError(file_, path_.empty() ? "(top)" : path_, "expected an object");
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!allowed.count(it.key()))
            fail(it.key(), "unknown key (known: " + joined(allowed) + ")");
}

void Fields::fail(const std::string& k, const std::string& what) const {
    throw DescriptionError(file_, key(k), what);
}

int Fields::integer(const std::string& k, int lo, int hi, std::optional<int> fallback) const {
    const std::string kind =
        "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    const Json* v = find(k, kind, fallback.has_value());
    if (!v) return *fallback;
    // A number written 3.0 is refused as not whole. The range is tested in long long before
    // narrowing, so 4294967297 is out of range and never becomes 1.
    if (!v->is_number_integer() || v->get<long long>() < lo || v->get<long long>() > hi)
        fail(k, "expected " + kind + ", got " + shown(*v));
    return v->get<int>();
}

double Fields::number(const std::string& k, double lo, double hi,
                      std::optional<double> fallback) const {
    const std::string kind = "a number from " + shortNumber(lo) + " to " + shortNumber(hi);
    const Json* v = find(k, kind, fallback.has_value());
    // A null here implies a fallback, because find raises an error for a missing required key.
    if (!v) return *fallback;
    if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi)
        fail(k, "expected " + kind + ", got " + shown(*v));
    return v->get<double>();
}

bool Fields::flag(const std::string& k, bool fallback) const {
    const Json* v = find(k, "true or false", true);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(k, "expected true or false, got " + shown(*v));
    return v->get<bool>();
}

std::string Fields::text(const std::string& k, std::optional<std::string> fallback) const {
    const Json* v = find(k, "a string", fallback.has_value());
    if (!v) return *fallback;
    // An empty string is an error even when there is a fallback, which stands in only for an
    // absent key.
    if (!v->is_string() || v->get<std::string>().empty())
        fail(k, "expected a non-empty string, got " + shown(*v));
    return v->get<std::string>();
}

const Json& Fields::list(const std::string& k) const {
    // Static, so that the returned reference stays valid after the call.
    static const Json empty = Json::array();
    const Json* v = find(k, "a list", true);
    if (!v) return empty;
    if (!v->is_array()) fail(k, "expected a list, got " + shown(*v));
    return *v;
}

std::pair<double, double> Fields::pair(const std::string& k,
                                       std::pair<double, double> fallback) const {
    const Json* v = find(k, "[x, y]", true);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        fail(k, "expected [x, y], got " + shown(*v));
    return {(*v)[0].get<double>(), (*v)[1].get<double>()};
}

const Json* Fields::find(const std::string& k, const std::string& kind, bool optional) const {
    // The const lookup needs a key that exists, hence the test first. A key set to null counts as
    // present and then fails the getter's type check.
    if (object_.contains(k)) return &object_[k];
    if (!optional) fail(k, "missing (" + kind + ")");
    return nullptr;
}

// --- the writer ---------------------------------------------------------------------------------

namespace {

// Counts the value's own text, without its indent or the key before it.
constexpr size_t kInlineWidth = 100;

bool isFlat(const Json& v) {
    if (v.is_array() || v.is_object()) {
        for (const auto& e : v)
            if (e.is_array() || e.is_object()) return false;
    }
    return true;
}

// write passes only scalars, empty containers and flat ones, so no nested container is squeezed
// onto the line.
std::string inlined(const Json& v) {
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

// The caller has already written the indent and key, and adds whatever follows the value. A flat
// list over the width goes one element to a line, and a container holding a non-empty container is
// always split.
void write(const Json& v, int depth, std::string& out) {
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
        // The comma goes before each element but the first, so none trails the last.
        out += (first ? "" : ",\n") + inner;
        if (v.is_object()) out += Json(it.key()).dump() + ": ";
        write(it.value(), depth + 1, out);
    }
    out += "\n" + outer + (v.is_array() ? "]" : "}");
}

}  // namespace

std::string formatted(const Json& v) {
    std::string out;
    write(v, 0, out);
    return out + "\n";
}

}  // namespace levels
