/*
 * Keeps the component on the physics world's list while it is enabled; the world reads force and
 * torque from there at each step, so a rewritten value takes effect without a call.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ConstantForce::onEnable() {
    if (PhysicsWorld* physics = world().findSystem<PhysicsWorld>()) physics->addConstantForce(*this);
}

void ConstantForce::onDisable() {
    if (m_physics) m_physics->removeConstantForce(*this);
}

void ConstantForce::Bind(TypeRegistry& registry) {
    registry.component<ConstantForce>("ConstantForce")
        .field("force", &ConstantForce::force)
        .field("torque", &ConstantForce::torque);
}

}  // namespace engine
