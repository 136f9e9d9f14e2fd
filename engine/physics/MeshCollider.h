#pragma once
// A collider made from the engine's mesh data, for static level geometry. On a rigid body it
// stands in as the mesh's convex hull, since Bullet cannot move concave meshes dynamically.
// Contacts with the inner edges of a flat stretch of a static mesh are smoothed (SeamSmoothing).

#include <memory>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace engine {

class MeshCollider : public Collider {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    MeshCollider();
    ~MeshCollider() override;

    const std::shared_ptr<const MeshData>& mesh() const { return m_mesh; }
    /// Replaces the mesh; a collider in the world is rebuilt at once.
    void setMesh(std::shared_ptr<const MeshData> mesh);

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, bool movesWithBody) const override;
    bool resizeShape(btCollisionShape& shape, const glm::vec3& scale) const override;

private:
    std::shared_ptr<const MeshData> m_mesh;
    // Bullet's mesh shape reads these arrays for its whole life; they live with the collider.
    mutable std::vector<float> m_vertices;
    mutable std::vector<int> m_indices;
    mutable std::unique_ptr<btTriangleIndexVertexArray> m_arrays;
    mutable std::unique_ptr<btTriangleInfoMap> m_edgeInfo;
};

}  // namespace engine
