/*
 * Hands the one shared TypeRegistry to the Bind function of the material and of the five
 * components in turn; no state is kept here between calls.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    PhysicsMaterial::Bind(registry);
    Rigidbody::Bind(registry);
    SphereCollider::Bind(registry);
    BoxCollider::Bind(registry);
    MeshCollider::Bind(registry);
    ConstantForce::Bind(registry);
}

}  // namespace engine
