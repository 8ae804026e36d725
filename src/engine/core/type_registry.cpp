/*
 * Keeps one TypeInfo per component type, owned by the name map and pointed to by the C++ type map,
 * so both finds reach the same record. Lookups answer null for what is unknown.
 */
#include "engine/core/type_registry.h"

#include <cassert>

namespace eng {

// The result points into the vector, so fields must not be added once pointers are held.
const FieldInfo* TypeInfo::field(const std::string& fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const ActionInfo* TypeInfo::action(const std::string& actionName) const {
    for (const auto& a : actions)
        if (a.name == actionName) return &a;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::addInfo(const std::string& name, const std::type_info& type) {
    assert(!byName_.count(name) && "component type registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = type;
    // Taken before the move; the record stays put on the heap.
    TypeInfo& ref = *info;
    byType_[type] = &ref;
    byName_[name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(const std::type_info& type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

}  // namespace eng
