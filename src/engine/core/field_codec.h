// Reading field values from scene files: one codec per C++ field type, each with a type name
// for messages. A wrong value raises LoadError through the context, which knows the file, the
// object path and the field.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/binding.h"
#include "engine/core/handle.h"
#include "engine/io/json_file.h"

namespace eng {

using Json = nlohmann::json;

class GameObject;
class Resources;

// What a field reader needs from the loader: where it is (for messages), how to find the object a
// reference names, and the resources.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Raises LoadError naming the file, the object path and the field.
    [[noreturn]] virtual void fail(const std::string& what) const = 0;
    // The object at `path`, in the file's own frame of reference; fails when there is none.
    virtual GameObject* resolve(const std::string& path) const = 0;
    virtual Resources& resources() const = 0;
};

// The contract of every number a file gives: finite and from -kLargestNumber to kLargestNumber
// (far beyond any size, speed or time of the game, and far enough from the float range that sums
// and products of them stay finite); every integer from -kLargestInteger to kLargestInteger, so
// that a count or an index plus one never wraps. Fields narrow these further where they must.
constexpr float kLargestNumber = 1e6f;
constexpr int kLargestInteger = 1000000000;

// A number from `low` to `high` (both within the contract above); fails naming the range.
float readNumberIn(const Json& j, float low, float high, LoadContext& ctx);
// A whole number from `low` to `high`; fails naming the range.
int readIntegerIn(const Json& j, int low, int high, LoadContext& ctx);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<int> {
    static const char* name() { return "integer"; }
    static void read(const Json& j, int& out, LoadContext& ctx);
};
template <>
struct FieldCodec<float> {
    static const char* name() { return "number"; }
    static void read(const Json& j, float& out, LoadContext& ctx);
};
template <>
struct FieldCodec<bool> {
    static const char* name() { return "boolean"; }
    static void read(const Json& j, bool& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::string> {
    static const char* name() { return "string"; }
    static void read(const Json& j, std::string& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec2> {
    static const char* name() { return "[x, y]"; }
    static void read(const Json& j, Vec2& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
    static const char* name() { return "[x, y, z]"; }
    static void read(const Json& j, Vec3& out, LoadContext& ctx);
};
template <>
struct FieldCodec<Color> {
    static const char* name() { return "[r, g, b, a]"; }
    static void read(const Json& j, Color& out, LoadContext& ctx);
};
template <>
struct FieldCodec<ObjectRef> {
    static const char* name() { return "object reference"; }
    static void read(const Json& j, ObjectRef& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::vector<Binding>> {
    static const char* name() { return "list of bindings"; }
    static void read(const Json& j, std::vector<Binding>& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::vector<float>> {
    static const char* name() { return "list of numbers"; }
    static void read(const Json& j, std::vector<float>& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::vector<Vec2>> {
    static const char* name() { return "list of [x, y]"; }
    static void read(const Json& j, std::vector<Vec2>& out, LoadContext& ctx);
};
template <>
struct FieldCodec<std::vector<Vec3>> {
    static const char* name() { return "list of [x, y, z]"; }
    static void read(const Json& j, std::vector<Vec3>& out, LoadContext& ctx);
};

// Reads a value of a field's type, for readers that check or convert it before keeping it.
template <class T>
T readFieldValue(const Json& j, LoadContext& ctx) {
    T value{};
    FieldCodec<T>::read(j, value, ctx);
    return value;
}

// Reads {"ref": "Path"} (or null for an empty reference); fails on anything else.
GameObject* readReference(const Json& j, LoadContext& ctx);

// The first component of type T on the object (defined where GameObject is complete).
template <class T>
T* componentOf(GameObject* object);

// A reference to a component: the first component of type T on the named object.
template <class T>
struct FieldCodec<Ref<T>> {
    static const char* name() { return "component reference"; }
    static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        GameObject* object = readReference(j, ctx);
        if (!object) {
            out = Ref<T>();
            return;
        }
        T* component = componentOf<T>(object);
        if (!component) ctx.fail("the object it names has no component of the field's type");
        out = component;
    }
};

// A resource by path ("Music/Click"); the resource type says which kind of file it is.
template <class R>
struct FieldCodec<std::shared_ptr<R>> {
    static const char* name() { return "resource path"; }
    static void read(const Json& j, std::shared_ptr<R>& out, LoadContext& ctx);
};

}  // namespace eng

#include "engine/io/resources.h"

namespace eng {
template <class R>
void FieldCodec<std::shared_ptr<R>>::read(const Json& j, std::shared_ptr<R>& out,
                                          LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a resource path (a string)");
    out = ctx.resources().template load<R>(j.get<std::string>());
    if (!out)
        ctx.fail("no " + std::string(ResourceKind<R>::kind) + " at resource path '" +
                 j.get<std::string>() + "'");
}
}  // namespace eng
