#pragma once
// A box collider, aligned with its object's axes. Its size is scaled by the object's scale.
// Static boxes laid edge to edge form one smooth surface for things rolling over them (see
// SeamSmoothing).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Full edge lengths in the object's local units.
    const glm::vec3& size() const { return m_size; }
    void setSize(const glm::vec3& size);

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, bool movesWithBody) const override;
    bool resizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

private:
    glm::vec3 m_size{1.0f};
};

}  // namespace engine
