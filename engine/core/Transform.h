#pragma once
// Position, rotation and scale of a scene object relative to its parent, and its place in the
// hierarchy. Every scene object has exactly one; it lives inside the GameObject.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // Local values (relative to the parent)
    const glm::vec3& localPosition() const { return m_localPosition; }
    // Writing the value already there changes nothing (the interface layout writes every frame).
    void setLocalPosition(const glm::vec3& p) {
        if (p == m_localPosition) return;
        m_localPosition = p;
        invalidate();
    }
    const glm::quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(const glm::quat& q) {
        if (q == m_localRotation) return;
        m_localRotation = q;
        invalidate();
    }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalScale(const glm::vec3& s) {
        if (s == m_localScale) return;
        m_localScale = s;
        invalidate();
    }
    /// Local rotation as Euler angles in degrees (see Math.h for the order).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    // World values
    glm::vec3 position() const;
    void setPosition(const glm::vec3& worldPosition);
    /// Kept until this transform or one above it turns.
    const glm::quat& rotation() const;
    void setRotation(const glm::quat& worldRotation);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any skew from rotated parents.
    glm::vec3 lossyScale() const;

    // Directions in world space
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Matrices and point transforms
    glm::mat4 localMatrix() const;
    /// Kept until this transform or one above it changes.
    const glm::mat4& localToWorld() const;
    const glm::mat4& worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& localPoint) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& worldPoint) const;
    glm::vec3 transformDirection(const glm::vec3& localDirection) const;

    // Movement
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    /// Turns by `degrees` about `axis`, given in local space (selfSpace) or world space.
    void rotate(const glm::vec3& axis, float degrees, bool selfSpace = true);

    // Hierarchy
    Transform* parent() const { return m_parent; }
    /// Re-parents; with keepWorld the world position, rotation and scale stay as they are.
    /// nullptr makes it a root of its scene. Refuses (with a log line) to make a cycle.
    void setParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* child(int i) const { return m_children.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return m_children; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// A descendant by a path of names ("Panel/Button"), or nullptr.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform* root();

    /// Grows when the world pose of this transform changes, if its world matrix and rotation
    /// were read since the last change: read both, note the count, and an equal count later
    /// means nothing moved it (the physics layer skips unmoved colliders so).
    std::uint32_t changeCount() const { return m_changes; }

private:
    friend class World;
    void detachFromParent();
    /// Links under `parent` as its last child (the World keeps the scene bookkeeping).
    void attachTo(Transform& parent);
    /// The cached world matrices of this transform and everything under it are out of date.
    /// A stale transform only has stale descendants (a child's matrix is built from its
    /// parent's), so the walk stops at the first one already stale.
    void invalidate() {
        if (!m_worldStale || !m_rotationStale) invalidateTree();
    }
    void invalidateTree();

    // What a setter touches comes first, in one cache line; the kept world values last.
    GameObject* m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable bool m_worldStale = true;
    mutable bool m_inverseStale = true;
    mutable bool m_rotationStale = true;
    std::uint32_t m_changes = 0;
    Transform* m_parent = nullptr;  // the hierarchy is owned structure: parents outlive the link
    std::vector<Transform*> m_children;
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 m_world{1.0f};
    mutable glm::mat4 m_worldInverse{1.0f};
};

}  // namespace engine
