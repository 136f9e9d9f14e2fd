/*
 * Turns mesh data into a Bullet shape in one of two forms: a convex hull when the shape moves with
 * a body, a triangle mesh otherwise. The triangle mesh points into arrays held by the collider, so
 * the old shape must be gone before createShape refills them. Scale is worked into the vertices,
 * which is why a resize always asks for a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderFields.h"

namespace engine {

// Defined here because the unique_ptr members need the full Bullet types, which the header only
// forward-declares.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::shared_ptr<const MeshData> mesh) {
    m_mesh = std::move(mesh);
    shapeReplaced();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const glm::vec3& scale, bool movesWithBody) const {
    // The division drops an incomplete last triangle: 7 indices give 2 triangles, and the copy
    // below stops after 6.
    size_t triangles = m_mesh ? m_mesh->indices.size() / 3 : 0;
    if (triangles == 0) {
        if (m_mesh) Log::warning("mesh collider of " + gameObject().name() + " has no triangles");
        return std::make_unique<btEmptyShape>();
    }
    if (movesWithBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& p : m_mesh->positions)
            hull->addPoint(toBt(p * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    m_vertices.clear();
    m_vertices.reserve(m_mesh->positions.size() * 3);
    for (const glm::vec3& p : m_mesh->positions) {
        glm::vec3 s = p * scale;
        m_vertices.insert(m_vertices.end(), {s.x, s.y, s.z});
    }
    m_indices.clear();
    for (size_t i = 0; i < triangles * 3; ++i) {
        std::uint32_t index = m_mesh->indices[i];
        if (index >= m_mesh->positions.size()) {
            Log::error("mesh collider of " + gameObject().name() + " has an index past its vertices");
            return std::make_unique<btEmptyShape>();
        }
        m_indices.push_back(static_cast<int>(index));
    }
    m_arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), m_indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(m_mesh->positions.size()), m_vertices.data(), static_cast<int>(3 * sizeof(float)));
    // Bullet builds its tree from the arrays at once and keeps pointers to them, so they must be
    // full by now and must not grow afterwards.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(m_arrays.get(), true);
    m_edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), m_edgeInfo.get());
    return shape;
}

bool MeshCollider::resizeShape(btCollisionShape&, const glm::vec3&) const { return false; }

void MeshCollider::Bind(TypeRegistry& registry) {
    bindColliderFields(registry.component<MeshCollider>("MeshCollider"));
}

}  // namespace engine
