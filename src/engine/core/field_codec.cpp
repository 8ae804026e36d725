/*
 * Turns JSON values into typed fields, checking kind, size and range before a value is used.
 * Numeric codecs funnel into two helpers, one for floats and one for integers, and the vector and
 * list codecs build on the float one. References are resolved through the LoadContext, and
 * bindings are further matched against the type registry and the target's components. Errors leave
 * through ctx.fail, which never returns, so the code after a check relies on that check having
 * passed.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace eng {
namespace {

// Points of one line or edge: far above any drawing of the game.
constexpr size_t kMostPoints = 10000;

// "-1000000" rather than "-1e+06": ranges read as the numbers a file would give.
std::string wholeText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// `what` describes the whole value expected, so a bad element inside a vector is reported with the
// vector's shape, such as "[x, y]".
float number(const Json& j, LoadContext& ctx, const char* what) {
    if (!j.is_number()) ctx.fail(std::string("expected ") + what + ", got " + brief(j));
    const double v = j.get<double>();
    // Written as a negated comparison so that NaN fails as well. The test is made on the double,
    // before narrowing, so 1e300 is refused rather than pushed out of float range.
    if (!(std::fabs(v) <= kLargestNumber))
        ctx.fail("expected numbers from " + wholeText(-kLargestNumber) + " to " +
                 wholeText(kLargestNumber) + ", got " + brief(j));
    return static_cast<float>(v);
}

// Writes only as many elements as the array holds, so the caller's initial values stand in for
// optional trailing ones. `out` must have room for maxCount floats.
void readVector(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        ctx.fail(std::string("expected ") + what + ", got " + brief(j));
    for (size_t i = 0; i < j.size(); ++i) out[i] = number(j[i], ctx, what);
}

}  // namespace

void FieldCodec<int>::read(const Json& j, int& out, LoadContext& ctx) {
    out = readIntegerIn(j, -kLargestInteger, kLargestInteger, ctx);
}

float readNumberIn(const Json& j, float low, float high, LoadContext& ctx) {
    const float v = number(j, ctx, "a number");
    // Compared after rounding to float, so a limit matches its own decimal text: with a low of
    // 0.1f, a file's 0.1 passes, although the double 0.1 is slightly smaller than 0.1f. NaN cannot
    // get this far.
    if (!(v >= low && v <= high))
        ctx.fail("expected a number from " + wholeText(low) + " to " + wholeText(high) + ", got " +
                 brief(j));
    return v;
}

int readIntegerIn(const Json& j, int low, int high, LoadContext& ctx) {
    // Judged by how the number is written: 2.0 is a floating-point value to the JSON library and
    // is refused. A parsed 5 is held as unsigned and takes the first branch below, where `high >=
    // 0` guards the cast (a high of -1 would turn into a huge bound) and a low of 0 or less needs
    // no test.
    if (!j.is_number_integer()) ctx.fail("expected an integer, got " + brief(j));
    // Unsigned JSON integers are held apart: 18446744073709551615 must not read as -1.
    const bool inRange =
        j.is_number_unsigned()
            ? high >= 0 && j.get<std::uint64_t>() <= static_cast<std::uint64_t>(high) &&
                  (low <= 0 || j.get<std::uint64_t>() >= static_cast<std::uint64_t>(low))
            : j.get<std::int64_t>() >= low && j.get<std::int64_t>() <= high;
    if (!inRange)
        ctx.fail("expected a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", got " + brief(j));
    // The range test has already bounded the value by two ints, so neither conversion can lose
    // anything.
    return static_cast<int>(j.get<std::int64_t>());
}

void FieldCodec<float>::read(const Json& j, float& out, LoadContext& ctx) {
    out = number(j, ctx, "a number");
}

void FieldCodec<bool>::read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.fail("expected true or false, got " + brief(j));
    out = j.get<bool>();
}

void FieldCodec<std::string>::read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a string, got " + brief(j));
    out = j.get<std::string>();
}

void FieldCodec<Vec2>::read(const Json& j, Vec2& out, LoadContext& ctx) {
    float v[2] = {0, 0};
    readVector(j, v, 2, 2, ctx, "[x, y]");
    out = {v[0], v[1]};
}

void FieldCodec<Vec3>::read(const Json& j, Vec3& out, LoadContext& ctx) {
    // With [x, y] the third element is never written, so z is 0.
    float v[3] = {0, 0, 0};
    readVector(j, v, 2, 3, ctx, "[x, y] or [x, y, z]");
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Color>::read(const Json& j, Color& out, LoadContext& ctx) {
    // A colour given as [r, g, b] keeps the initial alpha of 1.
    float v[4] = {1, 1, 1, 1};
    readVector(j, v, 3, 4, ctx, "[r, g, b] or [r, g, b, a]");
    out = {v[0], v[1], v[2], v[3]};
}

// Both null and {"ref": null} give an empty reference. An unknown path fails inside resolve, so a
// null result means the file asked for none. Extra keys are refused, which catches misspelt or
// misplaced fields.
GameObject* readReference(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || !j.contains("ref") || j.size() != 1)
        ctx.fail("expected a reference {\"ref\": \"Path\"}, got " + brief(j));
    const Json& path = j["ref"];
    if (path.is_null()) return nullptr;
    if (!path.is_string()) ctx.fail("a reference's path must be a string, got " + brief(path));
    return ctx.resolve(path.get<std::string>());
}

void FieldCodec<ObjectRef>::read(const Json& j, ObjectRef& out, LoadContext& ctx) {
    out = readReference(j, ctx);
}

// For {"ref": "Door", "call": "Lock.Open"} the object Door is resolved, type Lock and its action
// Open are looked up, and Door must carry a Lock. Checking all this at load time means a bad
// binding fails with its file and field named, not when it is used.
void FieldCodec<std::vector<Binding>>::read(const Json& j, std::vector<Binding>& out,
                                            LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of bindings, got " + brief(j));
    out.clear();
    for (const Json& b : j) {
        if (!b.is_object() || !b.contains("ref") || !b.contains("call") || b.size() != 2 ||
            !b["call"].is_string())
            ctx.fail("expected a binding {\"ref\": \"Path\", \"call\": \"Type.Action\"}, got " +
                     brief(b));
        // Wrapped again so that readReference applies its own checks. It accepts a null path,
        // which a binding may not have, hence the test that follows.
        GameObject* target = readReference(Json{{"ref", b["ref"]}}, ctx);
        if (!target) ctx.fail("a binding needs a target object");
        const std::string call = b["call"].get<std::string>();
        // The first dot splits the name, so "A.B.C" means type A and action "B.C".
        const auto dot = call.find('.');
        if (dot == std::string::npos)
            ctx.fail("a binding's call must read Type.Action: '" + call + "'");
        const TypeInfo* type = TypeRegistry::instance().find(call.substr(0, dot));
        if (!type) ctx.fail("unknown component type '" + call.substr(0, dot) + "' in binding");
        const ActionInfo* action = type->action(call.substr(dot + 1));
        if (!action)
            ctx.fail("component type '" + type->name + "' has no action '" + call.substr(dot + 1) +
                     "'");
        bool present = false;
        // Types are compared by the address of their TypeInfo, the one addComponent stored. The
        // match is exact: a component registered under another type does not count, even if its
        // class derives from this one.
        for (auto& c : target->components()) present = present || &c->type() == type;
        if (!present) ctx.fail("object '" + target->path() + "' has no " + type->name + " to call");
        out.push_back({target, type, action});
    }
}

void FieldCodec<std::vector<float>>::read(const Json& j, std::vector<float>& out,
                                          LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of numbers, got " + brief(j));
    // The size is checked before the first element is stored, so an oversized list costs no memory
    // here.
    if (j.size() > kMostPoints) ctx.fail("at most " + std::to_string(kMostPoints) + " numbers");
    out.clear();
    // emplace_back returns the new element, which is then read in place. An empty array gives an
    // empty list.
    for (const Json& n : j) FieldCodec<float>::read(n, out.emplace_back(), ctx);
}

void FieldCodec<std::vector<Vec2>>::read(const Json& j, std::vector<Vec2>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of points, got " + brief(j));
    if (j.size() > kMostPoints) ctx.fail("at most " + std::to_string(kMostPoints) + " points");
    out.clear();
    for (const Json& p : j) FieldCodec<Vec2>::read(p, out.emplace_back(), ctx);
}

void FieldCodec<std::vector<Vec3>>::read(const Json& j, std::vector<Vec3>& out, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("expected a list of points, got " + brief(j));
    if (j.size() > kMostPoints) ctx.fail("at most " + std::to_string(kMostPoints) + " points");
    out.clear();
    for (const Json& p : j) FieldCodec<Vec3>::read(p, out.emplace_back(), ctx);
}

}  // namespace eng
