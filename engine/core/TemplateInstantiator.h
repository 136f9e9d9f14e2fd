#pragma once
// Builds scene objects from a template or scene file:
//
//   {"objects": [
//     {"id": "ball", "name": "Ball", "tag": "Index", "active": true,
//      "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "Spinner", "enabled": true,
//                      "fields": {"speed": 2, "target": {"ref": "goal"}}}],
//      "children": [...]},
//     {"template": "Ball/Ball_4", "id": "b2", "position": [1, 0, 5],
//      "overrides": {"Spinner": {"speed": 3}}}
//   ]}
//
// Every object and component is created first with no hooks, then every field is read (so a
// reference may name any object of the same template), then the new tree is activated: onCreate
// and onEnable run in hierarchy order, as for any object that becomes active.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/InstantiationContext.h"

namespace engine {

class GameObject;
class World;
class Component;
class InstantiationContext;
struct Scene;
struct TypeInfo;

class TemplateInstantiator {
public:
    /// Children nested deeper than this are left out (with an error): damaged files would exhaust the stack.
    static constexpr int kMaxHierarchyDepth = 64;
    /// One template or scene builds at most this many objects; the rest is left out with an error.
    static constexpr int kMaxObjects = 20000;

    explicit TemplateInstantiator(World& world) : m_world(world) {}

    /// One template with exactly one root object; nullptr (logged) when missing or broken.
    GameObject* instantiate(std::string_view path, GameObject* parent);
    /// Every root object of a scene file into `scene`.
    std::vector<GameObject*> instantiateScene(std::string_view path, Scene& scene);

private:
    struct PendingFields {
        Component* component;
        const TypeInfo* type;
        const nlohmann::json* fields;
        InstantiationContext* context;
        std::string where;
    };

    GameObject* build(const nlohmann::json& entry, GameObject* parent, InstantiationContext& context, int depth);
    GameObject* buildNested(const nlohmann::json& entry, GameObject* parent, InstantiationContext& outer, int depth);
    void applyObjectValues(const nlohmann::json& entry, GameObject& object, const std::string& where);
    void startLimits(std::string_view path);
    bool withinLimits(const std::string& where);
    void applyFields();
    void activate(const std::vector<GameObject*>& roots);

    World& m_world;
    std::vector<PendingFields> m_pending;
    std::vector<std::unique_ptr<InstantiationContext>> m_contexts;
    bool m_failed = false;
    // The limits of the build in progress.
    std::string m_limitPath;
    int m_objectCount = 0;
    int m_hierarchyDepth = 0;
    bool m_limitLogged = false;
};

}  // namespace engine
