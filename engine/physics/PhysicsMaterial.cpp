/*
 * Ties the field names used in data files to the material's friction and bounciness members.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void PhysicsMaterial::Bind(TypeRegistry& registry) {
    registry.asset<PhysicsMaterial>("PhysicsMaterial")
        .field("friction", &PhysicsMaterial::friction)
        .field("bounciness", &PhysicsMaterial::bounciness);
}

}  // namespace engine
