/*
 * Answers questions about an object by walking up its transform's parents, and hands scene lookup,
 * activation and component ids to the World it was made in. Its components are owned here, in the
 * order they were attached.
 */
#include "engine/core/GameObject.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)), m_transform(*this) {}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const { return m_world->sceneById(m_scene); }

std::string GameObject::path() const {
    std::string p = m_name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent()) {
        if (!t->gameObject().m_activeSelf) return false;
    }
    return true;
}

void GameObject::setActive(bool active) { m_world->setObjectActive(*this, active); }

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner and id are filled in and the component is stored before onAttached, so the World
    // is told of one that is already complete.
    c->m_owner = this;
    c->m_id = m_world->allocateComponent(c);
    m_components.push_back(std::move(component));
    m_world->onAttached(*c);
    return c;
}

int GameObject::sendMessage(std::string_view name) {
    int called = 0;
    // Indexed, with the size read anew each time, because an operation may attach components and
    // reallocate the vector; those added meanwhile are called too.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (TypeRegistry::instance().hasOperation(c, name)) {
            TypeRegistry::instance().callOperation(c, name);
            ++called;
        }
    }
    return called;
}

}  // namespace engine
