#include "engine/physics/ConstantForce.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void ConstantForce::onEnable() {
    if (PhysicsWorld* physics = world().findSystem<PhysicsWorld>()) physics->addConstantForce(*this);
}

void ConstantForce::onDisable() {
    if (m_physics) m_physics->removeConstantForce(*this);
}

}  // namespace engine
