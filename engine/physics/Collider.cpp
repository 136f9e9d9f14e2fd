/*
 * Passes a collider's changes and its enable, disable and destroy events on to the physics world.
 * While m_physics is null the setters only store their values. A new centre or trigger state has
 * the shape replaced, whereas friction and bounciness are applied to the existing one.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Defined here because destroying the unique_ptr members needs the complete Bullet types, which
// the header only declares.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setCenter(const glm::vec3& localCenter) {
    if (m_center == localCenter) return;
    m_center = localCenter;
    shapeReplaced();
}

void Collider::setTrigger(bool trigger) {
    if (m_trigger == trigger) return;
    m_trigger = trigger;
    shapeReplaced();
}

void Collider::setFriction(float friction) {
    m_friction = std::max(friction, 0.0f);
    if (m_physics) m_physics->applyMaterial(*this);
}

void Collider::setBounciness(float bounciness) {
    m_bounciness = std::clamp(bounciness, 0.0f, 1.0f);
    if (m_physics) m_physics->applyMaterial(*this);
}

void Collider::setMaterial(const PhysicsMaterial& material) {
    setFriction(material.friction);
    setBounciness(material.bounciness);
}

void Collider::shapeReplaced() {
    if (m_physics) m_physics->replaceShape(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* physics = world().findSystem<PhysicsWorld>()) physics->addCollider(*this);
}

void Collider::onDisable() {
    if (m_physics) m_physics->removeCollider(*this);
}

void Collider::onDestroy() {
    // Looked up afresh, since m_physics is null for a collider that is out of the world.
    if (PhysicsWorld* physics = world().findSystem<PhysicsWorld>()) physics->forgetCollider(*this);
}

}  // namespace engine
