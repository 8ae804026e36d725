// The registry of component types: each type's name, its factory, its fields (so scene files
// set them by name) and its public actions (so buttons, pointer events and animation events call
// them by name). Engine and game types register the same way.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/core/field_codec.h"

namespace eng {

class Component;

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, LoadContext&)> read;
};

struct ActionInfo {
    std::string name;
    std::function<void(Component&, const PointerEventData*)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    // Whether the type has frame updates or physics steps of its own: the frame loop calls only
    // those that do (most components, colliders and drawings, have neither).
    bool updates = true, fixedUpdates = true;

    const FieldInfo* field(const std::string& fieldName) const;
    const ActionInfo* action(const std::string& actionName) const;
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field read straight into a data member.
    // The member may belong to a base class of C (kinds of one piece share their fields).
    template <class T, class Owner>
    TypeBuilder& field(const std::string& name, T Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>, "the field must be a member of the type");
        info_.fields.push_back(
            {name, FieldCodec<T>::name(), [member](Component& c, const Json& j, LoadContext& ctx) {
                 FieldCodec<T>::read(j, static_cast<C&>(c).*member, ctx);
             }});
        return *this;
    }
    // A field with its own reader (enumerations, values that set several members).
    TypeBuilder& fieldFn(const std::string& name, const std::string& typeName,
                         std::function<void(C&, const Json&, LoadContext&)> read) {
        info_.fields.push_back(
            {name, typeName,
             [read = std::move(read)](Component& c, const Json& j, LoadContext& ctx) {
                 read(static_cast<C&>(c), j, ctx);
             }});
        return *this;
    }
    // A field read with the codec of the setter's value type and handed to the setter (data that
    // code changes at run time sits behind setters).
    template <class T, class Owner>
    TypeBuilder& setter(const std::string& name, void (Owner::*set)(T)) {
        static_assert(std::is_base_of_v<Owner, C>, "the setter must be a member of the type");
        using Value = std::decay_t<T>;
        return fieldFn(name, FieldCodec<Value>::name(),
                       [set](C& c, const Json& j, LoadContext& ctx) {
                           Value value{};
                           FieldCodec<Value>::read(j, value, ctx);
                           (c.*set)(std::move(value));
                       });
    }
    template <class Owner>
    TypeBuilder& action(const std::string& name, void (Owner::*fn)()) {
        static_assert(std::is_base_of_v<Owner, C>, "the action must be a member of the type");
        info_.actions.push_back(
            {name, [fn](Component& c, const PointerEventData*) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    template <class Owner>
    TypeBuilder& action(const std::string& name, void (Owner::*fn)(const PointerEventData&)) {
        static_assert(std::is_base_of_v<Owner, C>, "the action must be a member of the type");
        info_.actions.push_back({name, [fn](Component& c, const PointerEventData* e) {
                                     (static_cast<C&>(c).*fn)(e ? *e : PointerEventData{});
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    // The process-wide registry; types are registered once at start-up.
    static TypeRegistry& instance();

    template <class C>
    TypeBuilder<C> add(const std::string& name) {
        TypeInfo& info = addInfo(name, typeid(C));
        info.make = [] { return std::make_unique<C>(); };
        // A step C does not override is still the base's.
        info.updates = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
        info.fixedUpdates = !std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>;
        return TypeBuilder<C>(info);
    }
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(const std::type_info& type) const;

private:
    TypeInfo& addInfo(const std::string& name, const std::type_info& type);
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace eng
