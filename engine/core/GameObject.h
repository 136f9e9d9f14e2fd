#pragma once
// A scene object: a name, a tag, an own active flag, a transform and components. Created and
// destroyed through the World; destruction takes effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
struct Scene;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Identity
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    ObjectId id() const { return m_id; }
    ObjectRef ref() const { return ObjectRef(this); }
    World& world() const { return *m_world; }
    /// The scene the object's root belongs to.
    Scene* scene() const;
    /// Names from the root down, joined by "/": "Canvas/GameScreen/BtnReset".
    std::string path() const;

    // Activation
    bool activeSelf() const { return m_activeSelf; }
    /// It and all its parents are active.
    bool activeInHierarchy() const;
    void setActive(bool active);
    /// Destruction was asked for; the object is still present until the end of the frame.
    bool destroyQueued() const { return m_destroyQueued; }

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    // Components
    /// Adds a component; on an active object its onCreate and onEnable run now.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    /// Adds an already made component (the template loader's path).
    Component* attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (T* t = detail::componentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (T* t = detail::componentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Calls `f(T&)` for each component that is a T, gathering nothing; `f` returns false to
    /// stop, and so does this.
    template <class T, class F>
    bool eachComponent(F&& f) const {
        for (const auto& c : m_components) {
            if (c->m_destroyed) continue;
            if (T* t = detail::componentCast<T>(c.get()); t && !f(*t)) return false;
        }
        return true;
    }
    /// On this object or a descendant, depth first in child order. Inactive objects are skipped
    /// unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    /// On this object or the nearest parent that has one.
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent()) {
            if (T* c = t->gameObject().getComponent<T>()) return c;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Calls the registered operation `name` on every component of this object that has one.
    /// Returns how many were called.
    int sendMessage(std::string_view name);

private:
    friend class World;
    friend class Transform;

    /// Walks this object and its descendants; `f` returns false to stop.
    template <class F>
    bool visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!f(*this)) return false;
        for (const Transform* c : m_transform.children()) {
            if (!c->gameObject().visit(includeInactive, f)) return false;
        }
        return true;
    }

    World* m_world;
    ObjectId m_id;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_destroyQueued = false;
    bool m_everActive = false;
    std::uint32_t m_scene = 0;  // scene id, meaningful on roots
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
