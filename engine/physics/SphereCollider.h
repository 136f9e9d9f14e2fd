#pragma once
// A sphere collider. Its radius is scaled by the largest scale axis of the object.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Radius in the object's local units.
    float radius() const { return m_radius; }
    void setRadius(float radius);
    /// Radius in world units (after the object's scale).
    float worldRadius() const;

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, bool movesWithBody) const override;
    bool resizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

private:
    float scaledRadius(const glm::vec3& scale) const;
    float m_radius = 0.5f;
};

}  // namespace engine
