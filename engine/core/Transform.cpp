/*
 * Works out world poses from local ones on demand and keeps them until this transform or one above
 * it changes. Setters write the local values and mark the subtree stale; the next read of
 * localToWorld() or rotation() asks the parent first and so refreshes the chain from the top down.
 * World-space setters convert their argument into the parent's space and end in the local setters.
 * A change of parent goes through World::reparent, which calls back into detachFromParent() and
 * attachTo().
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(m_localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(eulerToQuat(degrees)); }

// A point is scaled first, then turned, then moved. With scale 2, no rotation and position (5, 0,
// 0), the local point (1, 0, 0) lands on (7, 0, 0).
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

const glm::mat4& Transform::localToWorld() const {
    if (m_worldStale) {
        m_world = m_parent ? m_parent->localToWorld() * localMatrix() : localMatrix();
        m_worldStale = false;
        // The inverse is marked stale here and not in invalidateTree(). That is enough because
        // worldToLocal() calls localToWorld() before it tests the flag.
        m_inverseStale = true;
    }
    return m_world;
}

const glm::mat4& Transform::worldToLocal() const {
    const glm::mat4& world = localToWorld();
    if (m_inverseStale) {
        m_worldInverse = glm::inverse(world);
        m_inverseStale = false;
    }
    return m_worldInverse;
}

void Transform::invalidateTree() {
    m_worldStale = true;
    m_rotationStale = true;
    // Counts once per change after a read, not once per setter call: while both flags are still
    // stale, invalidate() does not come here.
    ++m_changes;
    for (Transform* c : m_children)
        c->invalidate();
}

// Uses the parent's matrix alone, so reading a position does not refresh this transform's own
// world matrix.
glm::vec3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    return glm::vec3(m_parent->localToWorld() * glm::vec4(m_localPosition, 1.0f));
}

void Transform::setPosition(const glm::vec3& worldPosition) {
    if (!m_parent) {
        setLocalPosition(worldPosition);
        return;
    }
    setLocalPosition(glm::vec3(m_parent->worldToLocal() * glm::vec4(worldPosition, 1.0f)));
}

const glm::quat& Transform::rotation() const {
    if (m_rotationStale) {
        m_worldRotation = m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
        m_rotationStale = false;
    }
    return m_worldRotation;
}

void Transform::setRotation(const glm::quat& worldRotation) {
    if (!m_parent) {
        setLocalRotation(worldRotation);
        return;
    }
    // Takes the parent's turn off the left: under a parent turned 90 degrees about an axis, a
    // world turn of 120 degrees about it leaves 30 locally. Normalizing keeps rounding errors from
    // building up in the quaternion.
    setLocalRotation(glm::normalize(glm::inverse(m_parent->rotation()) * worldRotation));
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(eulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = m_localScale;
    for (const Transform* p = m_parent; p; p = p->m_parent)
        s *= p->m_localScale;
    return s;
}

glm::vec3 Transform::forward() const { return rotation() * kForward; }
glm::vec3 Transform::right() const { return rotation() * kRight; }
glm::vec3 Transform::up() const { return rotation() * kUp; }

glm::vec3 Transform::transformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(localToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(worldToLocal() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& localDirection) const { return rotation() * localDirection; }

void Transform::rotate(const glm::vec3& axis, float degrees, bool selfSpace) {
    glm::quat turn = angleAxis(degrees, axis);
    if (selfSpace) {
        // A turn multiplied on the right acts in the transform's own axes; on the left, as below,
        // it acts in world axes.
        setLocalRotation(glm::normalize(m_localRotation * turn));
    } else {
        setRotation(glm::normalize(turn * rotation()));
    }
}

// The walk starts at this transform, so it counts as a child of itself. setParent() relies on that
// to refuse a transform as its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->m_parent) {
        if (p == &ancestor) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

void Transform::detachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
    invalidate();
}

void Transform::attachTo(Transform& parent) {
    m_parent = &parent;
    parent.m_children.push_back(this);
    invalidate();
}

void Transform::setParent(Transform* newParent, bool keepWorld) {
    if (newParent == m_parent) return;
    if (newParent && newParent->isChildOf(*this)) {
        Log::error("cannot parent " + m_owner->name() + " under its own descendant " + newParent->gameObject().name());
        return;
    }
    // The world pose has to be read before reparent(), which changes the link these values are
    // computed from.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    m_owner->world().reparent(*m_owner, newParent ? &newParent->gameObject() : nullptr);
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
        glm::vec3 parentScale = m_parent ? m_parent->lossyScale() : glm::vec3(1.0f);
        glm::vec3 local;
        // Divides out the new parent's scale per axis: world scale 6 under a parent of scale 3
        // gives 2 locally. An axis the parent scales to 0 cannot be divided out and takes the
        // world scale as it is.
        for (int i = 0; i < 3; ++i)
            local[i] = parentScale[i] != 0.0f ? scale[i] / parentScale[i] : scale[i];
        setLocalScale(local);
    }
}

int Transform::siblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (m_parent) {
        list = &m_parent->m_children;
    } else {
        return m_owner->world().rootIndex(*m_owner);
    }
    auto it = std::find(list->begin(), list->end(), this);
    return static_cast<int>(it - list->begin());
}

void Transform::setSiblingIndex(int index) {
    if (!m_parent) {
        m_owner->world().setRootIndex(*m_owner, index);
        return;
    }
    m_owner->world().structureChanged();
    auto& list = m_parent->m_children;
    std::erase(list, this);
    // The index counts places after the removal above: moving A to 1 in A, B, C gives B, A, C.
    // Values outside the list go to its nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Goes down one level per name and takes the first child that matches, without coming back to try
// a later sibling of the same name. An empty path gives this transform itself, and a slash at the
// end is ignored.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : current->m_children) {
            if (c->m_owner->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
