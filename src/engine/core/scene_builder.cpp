/*
 * Turns parsed scene and template files into live object trees in two passes. The first walks the
 * JSON depth first, making objects with their placement and components, and queues the component
 * values other than the enabled flag. The second reads the queued values once the whole tree
 * stands, so a value may refer to an object that comes later in the file. Every file entered,
 * nested templates included, gets its own frame, which decides how reference paths are looked up
 * and which file an error names. An exception in either pass removes the objects made so far and
 * goes on to the caller.
 */
#include "engine/core/scene_builder.h"

#include <set>

#include "engine/base/load_error.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/core/type_registry.h"

namespace eng {
namespace {

// Counts templates within templates, not children: entries at depths 0 to 15 may name a template,
// and one at depth 16 fails. This is what stops a template that holds itself.
constexpr int kMaxTemplateDepth = 16;
// Objects nested deeper than this are a broken file, not a scene (ours nest a dozen deep).
constexpr int kMaxNesting = 100;

// Also the base of the check in readOverrides, so a key added here becomes a legal placement key
// under "set" unless it is excluded there.
const std::set<std::string> kObjectKeys = {
    "name", "tag", "active", "position", "rotation", "scale", "components", "children", "rect"};
const std::set<std::string> kInstanceKeys = {"template", "name",     "tag",   "active",
                                             "position", "rotation", "scale", "components",
                                             "children", "rect",     "set"};

// What a field codec sees while it reads one value: a prefix for its errors, a way to turn a path
// into an object, and the resources, held by reference and so needed for as long as the context
// lives.
class FieldContext : public LoadContext {
public:
    FieldContext(std::string where, std::function<GameObject*(const std::string&)> resolver,
                 Resources& resources)
        : where_(std::move(where)), resolver_(std::move(resolver)), resources_(resources) {}
    [[noreturn]] void fail(const std::string& what) const override {
        throw LoadError(where_ + ": " + what);
    }
    // Never returns null: a path that finds nothing ends the load. Placement values get a resolver
    // that finds nothing, so an object reference there would fail.
    GameObject* resolve(const std::string& path) const override {
        GameObject* o = resolver_(path);
        if (!o) fail("no object at path '" + path + "'");
        return o;
    }
    Resources& resources() const override { return resources_; }

private:
    std::string where_;
    std::function<GameObject*(const std::string&)> resolver_;
    Resources& resources_;
};

}  // namespace

// A count rather than a flag, so that a builder ending while another is alive does not end the
// building state for both. The destructor takes it back on exceptions too.
SceneBuilder::SceneBuilder(Engine& engine) : engine_(engine) {
    ++engine_.building_;
}
SceneBuilder::~SceneBuilder() {
    --engine_.building_;
}

void SceneBuilder::fail(const FileFrame& frame, const std::string& path,
                        const std::string& what) const {
    throw LoadError(frame.file + ": object '" + path + "': " + what);
}

std::vector<GameObject*> SceneBuilder::buildScene(const Json& scene, const std::string& file) {
    // This reference is held while nested instances append frames of their own, and queued fields
    // keep pointers to frames, so frames_ must be a container that leaves its elements in place as
    // it grows.
    FileFrame& frame = frames_.emplace_back();
    frame.file = file;
    frame.isScene = true;
    for (auto& [key, value] : scene.items()) {
        if (key != "objects" && key != "name" && key != "buildIndex")
            throw LoadError(file + ": unknown key '" + key +
                            "' (a scene holds objects, name, buildIndex)");
    }
    // The contains test must come first: indexing a const JSON object with an absent key is not
    // allowed.
    if (!scene.contains("objects") || !scene["objects"].is_array())
        throw LoadError(file + ": a scene file holds {\"objects\": [...]}");
    try {
        for (const Json& j : scene["objects"]) {
            // Only for error messages: the name is taken before the entry has been checked, and
            // "?" stands in until buildObject reports what is wrong.
            const std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                                         ? j["name"].get<std::string>()
                                         : "?";
            frame.sceneRoots.push_back(buildObject(j, nullptr, frame, name, 0));
        }
        // Waits for the last root, since a field of the first may name it, and stays inside the
        // try so that a bad value discards the whole scene.
        applyFields();
    } catch (...) {
        discardBuilt();
        throw;
    }
    return frame.sceneRoots;
}

GameObject* SceneBuilder::buildTemplate(const Template& source, GameObject* parent) {
    FileFrame& frame = frames_.emplace_back();
    frame.file = source.file;
    // Set before building: buildObject compares parents with it to tell which objects discardBuilt
    // has to remove.
    top_ = parent;
    const std::string name = source.root.contains("name") && source.root["name"].is_string()
                                 ? source.root["name"].get<std::string>()
                                 : "?";
    try {
        GameObject* root = buildObject(source.root, parent, frame, name, 0);
        // Needed when the template's root is itself an instance: buildObject then leaves through
        // buildInstance, which records the root for the inner frame but not for this one.
        frame.root = root;
        applyFields();
        return root;
    } catch (...) {
        discardBuilt();
        throw;
    }
}

void SceneBuilder::discardBuilt() {
    // Nothing of a broken file stays in the scene: none of it was woken, so it goes quietly.
    for (const ObjectRef& made : made_)
        if (GameObject* o = made.get()) engine_.removeNow(*o);
    engine_.sweepRemoved();
    made_.clear();
    // The queued entries point at components of the objects just removed, so they must not outlive
    // them.
    pending_.clear();
}

GameObject* SceneBuilder::buildObject(const Json& j, GameObject* parent, FileFrame& frame,
                                      const std::string& path, int depth) {
    if (!j.is_object()) fail(frame, path, "expected an object, got " + brief(j));
    // An instance passes through here twice, for its own entry and for its template's root, so
    // both count towards the limit while the template's children are built.
    const Nesting nesting(nesting_);
    if (nesting_ > kMaxNesting)
        fail(frame, path,
             "field 'children': objects nest more than " + std::to_string(kMaxNesting) + " deep");
    // Branches before the key check, because the two forms allow different keys and an instance
    // may leave out its name.
    if (j.contains("template")) return buildInstance(j, parent, frame, path, depth);
    for (auto& [key, value] : j.items())
        if (!kObjectKeys.count(key)) fail(frame, path, "unknown key '" + key + "'");
    if (!j.contains("name") || !j["name"].is_string())
        fail(frame, path, "field 'name': every object needs a name (a string)");
    GameObject* o = engine_.createObject(j["name"].get<std::string>(), parent);
    // Only the topmost objects are listed; everything below goes with them. An instance's root is
    // caught as well, since it is created with the same parent.
    if (parent == top_) made_.push_back(o);
    o->file_ = engine_.internFile(frame.file);
    if (depth == 0 && !frame.isScene && !frame.root) frame.root = o;
    readPlacement(j, *o, frame, path);
    if (j.contains("components")) addComponents(j["components"], *o, frame, path);
    if (j.contains("children")) addChildren(j["children"], *o, frame, path, depth);
    return o;
}

// Builds the template's tree first, then lays the entry's own keys over it. The template's values
// belong to the inner frame and the entry's to the outer one, so each file's references are looked
// up by that file's rules.
GameObject* SceneBuilder::buildInstance(const Json& j, GameObject* parent, FileFrame& frame,
                                        const std::string& path, int depth) {
    for (auto& [key, value] : j.items())
        if (!kInstanceKeys.count(key)) fail(frame, path, "unknown key '" + key + "'");
    if (!j["template"].is_string())
        fail(frame, path, "field 'template': expected a resource path (a string)");
    const std::string templatePath = j["template"].get<std::string>();
    if (depth >= kMaxTemplateDepth)
        fail(frame, path,
             "field 'template': templates nest too deeply (a template that holds itself?)");
    auto source = engine_.resources().load<Template>(templatePath);
    if (!source)
        fail(frame, path, "field 'template': no template at resource path '" + templatePath + "'");

    FileFrame& inner = frames_.emplace_back();
    inner.file = source->file;
    const std::string innerName = source->root.contains("name") && source->root["name"].is_string()
                                      ? source->root["name"].get<std::string>()
                                      : "?";
    GameObject* o = buildObject(source->root, parent, inner, innerName, depth + 1);
    // Set here because buildObject records a root only at depth 0, and this one was built at depth
    // 1 or more.
    inner.root = o;

    if (j.contains("name")) {
        if (!j["name"].is_string()) fail(frame, path, "field 'name': expected a string");
        // Comes before the fields are applied, so scene references must use the new name.
        // References inside the template are unaffected, as their paths start below its root.
        o->setName(j["name"].get<std::string>());
    }
    readPlacement(j, *o, frame, path);
    if (j.contains("components")) addComponents(j["components"], *o, frame, path);
    if (j.contains("children")) addChildren(j["children"], *o, frame, path, depth);
    // Last, so that its paths can also reach the objects added by "children" just above.
    if (j.contains("set")) readOverrides(j["set"], *o, frame, path, depth);
    return o;
}

// Keys that are absent keep the object's present values, which lets one method serve new objects,
// instances over their template, and overrides.
void SceneBuilder::readPlacement(const Json& j, GameObject& o, const FileFrame& frame,
                                 const std::string& path) {
    FieldContext ctx(
        frame.file + ": object '" + path + "'", [](const std::string&) { return nullptr; },
        engine_.resources());
    // Makes a context for each key so that an error names the field, and picks the codec from the
    // type of the output variable.
    auto read = [&](const char* key, auto& out) {
        if (!j.contains(key)) return;
        FieldContext fieldCtx(
            frame.file + ": object '" + path + "', field '" + key + "'",
            [](const std::string&) { return nullptr; }, engine_.resources());
        FieldCodec<std::decay_t<decltype(out)>>::read(j[key], out, fieldCtx);
    };
    if (j.contains("tag")) {
        std::string tag;
        read("tag", tag);
        o.setTag(tag);
    }
    if (j.contains("active")) {
        bool active = true;
        read("active", active);
        // Written straight to the flag, past setActive, so the engine has to be told separately
        // that its look-ups are out of date.
        o.active_ = active;
        engine_.lookupsChanged();
    }
    Vec3 position = o.localPosition();
    read("position", position);
    // Without a "position" key this writes back the same bits, which the setter ignores.
    o.setLocalPosition(position);
    float rotation = o.localRotation();
    read("rotation", rotation);
    o.setLocalRotation(rotation);
    Vec3 scale = o.localScale();
    // Two numbers mean a z of 1. With a template scale of [2, 2, 3] and an instance scale of [1,
    // 1], z would otherwise enter the read as 3.
    if (j.contains("scale") && j["scale"].is_array() && j["scale"].size() == 2) scale.z = 1;
    read("scale", scale);
    o.setLocalScale(scale);
    if (j.contains("rect")) {
        const Json& r = j["rect"];
        if (!r.is_object()) ctx.fail("field 'rect': expected an object");
        // Starts from the rectangle the object already has, so an override of "size" alone keeps
        // the template's anchors; an object without one starts from the defaults.
        RectTransform rect = o.rect.value_or(RectTransform{});
        for (auto& [key, value] : r.items()) {
            FieldContext fieldCtx(
                frame.file + ": object '" + path + "', field 'rect." + key + "'",
                [](const std::string&) { return nullptr; }, engine_.resources());
            Vec2* target = key == "anchorMin"   ? &rect.anchorMin
                           : key == "anchorMax" ? &rect.anchorMax
                           : key == "pivot"     ? &rect.pivot
                           : key == "position"  ? &rect.position
                           : key == "size"      ? &rect.size
                                                : nullptr;
            if (!target)
                fieldCtx.fail(
                    "unknown rectangle key (anchorMin, anchorMax, pivot, position, size)");
            FieldCodec<Vec2>::read(value, *target, fieldCtx);
        }
        o.rect = rect;
    }
}

// Adds to the components already there: on an instance they join the template's own and replace
// none.
void SceneBuilder::addComponents(const Json& list, GameObject& o, const FileFrame& frame,
                                 const std::string& path) {
    if (!list.is_array()) fail(frame, path, "field 'components': expected a list");
    for (const Json& cj : list) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            fail(frame, path, "field 'components': every component needs a \"type\" (a string)");
        const std::string typeName = cj["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) fail(frame, path, "component '" + typeName + "': unknown component type");
        Component* c = o.addComponent(*type);
        for (auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            queueField(*c, key, value, frame, path);
        }
    }
}

void SceneBuilder::addChildren(const Json& list, GameObject& o, FileFrame& frame,
                               const std::string& path, int depth) {
    if (!list.is_array()) fail(frame, path, "field 'children': expected a list");
    for (const Json& cj : list) {
        const std::string name =
            cj.is_object() && cj.contains("name") && cj["name"].is_string()
                ? cj["name"].get<std::string>()
                : (cj.is_object() && cj.contains("template") && cj["template"].is_string()
                       ? cj["template"].get<std::string>()
                       : "?");
        // Depth is passed on unchanged because it counts templates; plain nesting is limited in
        // buildObject.
        buildObject(cj, &o, frame, path + "/" + name, depth);
    }
}

// Each key is a path below the instance. Values are queued with the frame of the file that wrote
// the override, so their references are looked up from there and not from the template.
void SceneBuilder::readOverrides(const Json& set, GameObject& instance, FileFrame& frame,
                                 const std::string& path, int depth) {
    if (!set.is_object())
        fail(frame, path, "field 'set': expected {\"Child/Path\": {\"Type.field\": value}}");
    for (auto& [targetPath, values] : set.items()) {
        const std::string where = targetPath.empty() ? path : path + "/" + targetPath;
        GameObject* target = instance.findDescendant(targetPath);
        if (!target)
            fail(frame, path, "field 'set': the template has no object at '" + targetPath + "'");
        if (!values.is_object())
            fail(frame, where, "field 'set': expected {\"Type.field\": value}");
        // Collects the keys without a dot, so that readPlacement handles them together after the
        // loop.
        Json placement = Json::object();
        for (auto& [key, value] : values.items()) {
            const auto dot = key.find('.');
            if (key == "children") {  // level designers fill a template's groups this way
                addChildren(value, *target, frame, where, depth);
                continue;
            }
            if (dot == std::string::npos) {
                // Lets through tag, active, position, rotation, scale and rect; "children" was
                // dealt with above.
                if (key == "components" || key == "name" || !kObjectKeys.count(key))
                    fail(frame, where,
                         "field 'set': '" + key + "' is neither Type.field nor a placement key");
                placement[key] = value;
                continue;
            }
            const std::string typeName = key.substr(0, dot);
            Component* component = nullptr;
            // The first component whose exact type name matches is taken, so a second one of the
            // same type cannot be reached.
            for (auto& c : target->components())
                if (c->type().name == typeName) {
                    component = c.get();
                    break;
                }
            if (!component)
                fail(frame, where, "field '" + key + "': the object has no " + typeName);
            // Splits at the first dot. The value is queued behind the template's own for the same
            // field and applied after it, which is why the override wins.
            queueField(*component, key.substr(dot + 1), value, frame, where);
        }
        readPlacement(placement, *target, frame, where);
    }
}

// Rejects an unknown field at once, while the value itself is read only in applyFields. The
// enabled flag is not queued: it refers to no other object and is set immediately.
void SceneBuilder::queueField(Component& c, const std::string& key, const Json& value,
                              const FileFrame& frame, const std::string& path) {
    if (key == "enabled") {
        if (!value.is_boolean())
            fail(frame, path, "field '" + c.type().name + ".enabled': expected true or false");
        c.enabled_ = value.get<bool>();
        return;
    }
    const FieldInfo* field = c.type().field(key);
    if (!field) fail(frame, path, "field '" + c.type().name + "." + key + "': unknown field");
    pending_.push_back({&frame, path, &c, field, value});
}

void SceneBuilder::applyFields() {
    std::vector<PendingField> work;
    // Emptied before the reads, so pending_ holds nothing stale if one of them throws.
    work.swap(pending_);
    for (const PendingField& p : work) {
        const FileFrame& frame = *p.frame;
        auto resolver = [&frame](const std::string& refPath) -> GameObject* {
            if (!frame.isScene) {
                // In a template, paths start below its root and leave out the root's name; an
                // empty path or "." is the root itself.
                if (refPath.empty() || refPath == ".") return frame.root;
                return frame.root ? frame.root->findDescendant(refPath) : nullptr;
            }
            // In a scene, the first part names a root: "Hud/Bar/Fill" looks for "Bar/Fill" under a
            // root called "Hud". Without a slash the whole path is the root's name.
            const auto slash = refPath.find('/');
            const std::string first = refPath.substr(0, slash);
            for (GameObject* root : frame.sceneRoots) {
                if (root->name() != first) continue;
                if (slash == std::string::npos) return root;
                // Roots may share a name, so a miss under one goes on to the next; the first match
                // in file order wins.
                if (GameObject* o = root->findDescendant(refPath.substr(slash + 1))) return o;
            }
            return nullptr;
        };
        FieldContext ctx(frame.file + ": object '" + p.objectPath + "', field '" +
                             p.component->type().name + "." + p.field->name + "'",
                         resolver, engine_.resources());
        // Runs in queue order, so the last value queued for a field is the one that stays.
        p.field->read(*p.component, p.value, ctx);
    }
}

}  // namespace eng
