/*
 * Supplies the sphere shape for a collider. Creation, resizing and worldRadius() all go through
 * scaledRadius(), so the reported radius matches the simulated one.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderFields.h"

namespace engine {

// Negative radii become zero; sizeChanged() follows the assignment so that it sees the new value.
void SphereCollider::setRadius(float radius) {
    m_radius = std::max(radius, 0.0f);
    sizeChanged();
}

float SphereCollider::worldRadius() const { return scaledRadius(transform().lossyScale()); }

// Absolute values let mirrored objects work: radius 0.5 with scale (1, -3, 2) gives 1.5.
float SphereCollider::scaledRadius(const glm::vec3& scale) const {
    float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    // A zero radius makes Bullet divide by zero; a speck stands in for it.
    return std::max(m_radius * s, 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const glm::vec3& scale, bool) const {
    return std::make_unique<btSphereShape>(scaledRadius(scale));
}

// Changes the existing shape in place, with the object's scale already multiplied into the radius.
bool SphereCollider::resizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(scaledRadius(scale));
    return true;
}

void SphereCollider::Bind(TypeRegistry& registry) {
    bindColliderFields(
        registry.component<SphereCollider>("SphereCollider")
            .field("radius", viaSetter<SphereCollider, float>(&SphereCollider::radius, &SphereCollider::setRadius)));
}

}  // namespace engine
