#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderFields.h"

namespace engine {
namespace {

// Bullet rounds a box's edges by its margin, inside the given size. Thin boxes get a thinner
// margin so that the rounding never eats the whole box.
void shapeBox(btBoxShape& box, const glm::vec3& halfExtents) {
    float margin = std::min(0.04f, 0.2f * std::min({halfExtents.x, halfExtents.y, halfExtents.z}));
    box.setMargin(0.0f);
    box.setLocalScaling(toBt(halfExtents));
    box.setMargin(margin);
}

glm::vec3 halfExtentsOf(const glm::vec3& size, const glm::vec3& scale) {
    return glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
}

}  // namespace

void BoxCollider::setSize(const glm::vec3& size) {
    m_size = glm::max(size, glm::vec3(0.0f));
    sizeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const glm::vec3& scale, bool) const {
    auto box = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    shapeBox(*box, halfExtentsOf(m_size, scale));
    return box;
}

bool BoxCollider::resizeShape(btCollisionShape& shape, const glm::vec3& scale) const {
    shapeBox(static_cast<btBoxShape&>(shape), halfExtentsOf(m_size, scale));
    return true;
}

void BoxCollider::Bind(TypeRegistry& registry) {
    bindColliderFields(
        registry.component<BoxCollider>("BoxCollider")
            .field("size", viaSetter<BoxCollider, const glm::vec3&>(&BoxCollider::size, &BoxCollider::setSize)));
}

}  // namespace engine
