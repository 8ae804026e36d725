// Builds scene objects from scene and template files. Two passes: first every object and
// component is made (templates expanded, overrides placed), then every field is set, so that
// references may name any object of the file. Errors raise LoadError naming the file, the object
// path and the field. Objects built here are woken by the caller once the build is complete.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/handle.h"

namespace eng {

class Engine;
class GameObject;
class Component;
struct Template;
struct FieldInfo;

class SceneBuilder {
public:
    explicit SceneBuilder(Engine& engine);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Builds the objects of a scene file ({"objects": [...]}) as new roots, in file order.
    std::vector<GameObject*> buildScene(const Json& scene, const std::string& file);
    // Builds a copy of a template under `parent` (a root when null).
    GameObject* buildTemplate(const Template& source, GameObject* parent);

private:
    // The frame of reference of one file: references resolve from its root (a template) or
    // from the scene's roots.
    struct FileFrame {
        std::string file;
        GameObject* root = nullptr;
        std::vector<GameObject*> sceneRoots;
        bool isScene = false;
    };
    struct PendingField {
        const FileFrame* frame;
        std::string objectPath;
        Component* component;
        const FieldInfo* field;
        Json value;
    };

    GameObject* buildObject(const Json& j, GameObject* parent, FileFrame& frame,
                            const std::string& path, int depth);
    GameObject* buildInstance(const Json& j, GameObject* parent, FileFrame& frame,
                              const std::string& path, int depth);
    void readPlacement(const Json& j, GameObject& o, const FileFrame& frame,
                       const std::string& path);
    void addComponents(const Json& list, GameObject& o, const FileFrame& frame,
                       const std::string& path);
    void addChildren(const Json& list, GameObject& o, FileFrame& frame, const std::string& path,
                     int depth);
    void readOverrides(const Json& set, GameObject& instance, FileFrame& frame,
                       const std::string& path, int depth);
    void queueField(Component& c, const std::string& key, const Json& value, const FileFrame& frame,
                    const std::string& path);
    void applyFields();
    // Removes what this builder made, after an error.
    void discardBuilt();
    // Counts one more level of nesting for as long as it lives.
    struct Nesting {
        explicit Nesting(int& level) : level_(level) { ++level_; }
        ~Nesting() { --level_; }
        int& level_;
    };
    [[noreturn]] void fail(const FileFrame& frame, const std::string& path,
                           const std::string& what) const;

    Engine& engine_;
    std::deque<FileFrame> frames_;
    std::vector<PendingField> pending_;
    GameObject* top_ = nullptr;    // the parent of what this builder makes (null: the roots)
    std::vector<ObjectRef> made_;  // the objects it made under top_
    int nesting_ = 0;
};

}  // namespace eng
