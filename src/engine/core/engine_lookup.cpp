// Look-ups of active objects by name, path and tag, in scene order.
#include "engine/core/engine.h"

namespace eng {

namespace {
// Compares parts from last to first while climbing from the object through its parents. For "A/B"
// it checks the object against B, climbs once, then checks A; running out of parents fails the
// match. No climb follows the first part, so `at` ends on the object that matched it, and that one
// must have no parent when the path is anchored.
bool pathMatches(const GameObject& o, const std::vector<std::string_view>& parts, bool anchored) {
    const GameObject* at = &o;
    for (size_t i = parts.size(); i-- > 0;) {
        if (!at || at->name() != parts[i]) return false;
        if (i > 0) at = at->parent();
    }
    return !anchored || at->parent() == nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view nameOrPath) const {
    bool anchored = false;
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        anchored = true;
        nameOrPath.remove_prefix(1);
    }
    std::vector<std::string_view> parts;
    // "A/B" gives "A" and "B"; the last part runs to the end of the text. An empty name still
    // gives one empty part, so parts.back() below is valid.
    for (size_t start = 0;;) {
        const size_t slash = nameOrPath.find('/', start);
        parts.push_back(nameOrPath.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Depth first through active objects only: a hidden object hides its children too.
    GameObject* found = nullptr;
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first root is popped first, which keeps the walk in scene
    // order; children are pushed the same way.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty() && !found) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_) continue;
        if (o->name_ == parts.back() && pathMatches(*o, parts, anchored)) found = o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return found;
}

std::vector<GameObject*> Engine::findWithTag(std::string_view tag) const {
    const uint32_t id = tagIdOf(tag, false);
    if (id == 0) return {};  // no object was ever given this tag
    // A new entry has version 0 while lookupVersion_ starts at 1, so the first request for a tag
    // walks the scene. The cached pointers are raw: whatever frees or moves objects must raise the
    // version.
    TagLookup& known = tagLookups_[id];
    if (known.version == lookupVersion_) return known.objects;
    known.version = lookupVersion_;
    std::vector<GameObject*>& out = known.objects;
    out.clear();
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->active_) continue;
        if (o->tagId_ == id) out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

}  // namespace eng
