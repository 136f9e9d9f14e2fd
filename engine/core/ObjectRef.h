#pragma once
// Weak handles to scene objects and components. A handle resolves to nothing once its object has
// been destroyed (at the end of the frame in which destruction was asked for). Store these, never
// raw pointers, whenever a reference can outlive the frame.

#include <cassert>

#include "engine/core/ComponentCast.h"
#include "engine/core/ObjectId.h"

namespace engine {

class GameObject;
class Component;

namespace detail {
GameObject* resolveObject(ObjectId id);
Component* resolveComponent(ObjectId id);
ObjectId idOf(const GameObject* object);
ObjectId idOf(const Component* component);
}  // namespace detail

/// Weak handle to a scene object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const GameObject* object) : m_id(detail::idOf(object)) {}  // NOLINT: implicit by design

    /// The object, or nullptr once it is gone.
    GameObject* get() const { return detail::resolveObject(m_id); }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    GameObject* operator->() const {
        GameObject* o = get();
        assert(o && "dereferencing a dead object reference");
        return o;
    }
    GameObject& operator*() const { return *operator->(); }

    ObjectId id() const { return m_id; }
    void reset() { m_id = {}; }
    bool operator==(const ObjectRef& other) const { return m_id == other.m_id; }

private:
    ObjectId m_id;
};

/// Weak handle to a component of type T.
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(const T* component) : m_id(detail::idOf(component)) {}  // NOLINT: implicit by design

    /// Makes a handle from any component id; get() checks the type.
    static ComponentRef fromId(ObjectId id) {
        ComponentRef r;
        r.m_id = id;
        return r;
    }

    /// The component, or nullptr once it (or its object) is gone, or if it is not a T.
    T* get() const {
        Component* c = detail::resolveComponent(m_id);
        return detail::componentCast<T>(c);
    }
    bool alive() const { return get() != nullptr; }
    explicit operator bool() const { return alive(); }
    T* operator->() const {
        T* c = get();
        assert(c && "dereferencing a dead component reference");
        return c;
    }
    T& operator*() const { return *operator->(); }

    ObjectId id() const { return m_id; }
    void reset() { m_id = {}; }
    bool operator==(const ComponentRef& other) const { return m_id == other.m_id; }

private:
    ObjectId m_id;
};

}  // namespace engine
