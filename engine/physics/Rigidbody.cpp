/*
 * Keeps a body's settings on the component and passes them on to Bullet, so they can be set before
 * a Bullet body exists. Most setters check the value, store it and then, once m_physics is set,
 * have the PhysicsWorld apply it. Velocities live in Bullet while m_body exists and in pending
 * members until then, whereas forces and torques need a body and are dropped without one. Enabling
 * joins the PhysicsWorld and disabling leaves it, and the registered fields use the same setters
 * as code does.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidbodyMotion.h"
#include "engine/physics/ViaSetter.h"

namespace engine {

namespace {

// Bullet takes a NaN or an infinity without complaint and then spreads it through the whole world:
// such an input is refused where it enters, with a line naming the object.
bool finiteOrLogged(const Component& body, const char* what, const glm::vec4& v) {
    // The overloads below pad missing components with 0, which is finite, so only the caller's own
    // numbers can cause a refusal.
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w)) return true;
    Log::error("Rigidbody of " + body.gameObject().name() + ": " + what + " is not finite; ignored");
    return false;
}
bool finiteOrLogged(const Component& body, const char* what, const glm::vec3& v) {
    return finiteOrLogged(body, what, glm::vec4(v, 0.0f));
}
bool finiteOrLogged(const Component& body, const char* what, float v) {
    return finiteOrLogged(body, what, glm::vec4(v, 0.0f, 0.0f, 0.0f));
}

}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::setMass(float kg) {
    if (!finiteOrLogged(*this, "the mass", kg)) return;
    // Bullet treats mass 0 as a static body, so the floor keeps this one dynamic: 0 or -5 is
    // stored as 0.0001.
    m_mass = std::max(kg, 1e-4f);
    if (m_physics) m_physics->updateMass(*this);
}

void Rigidbody::setDrag(float drag) {
    if (!finiteOrLogged(*this, "the drag", drag)) return;
    m_drag = std::max(drag, 0.0f);
    if (m_physics) m_physics->applyDamping(*this);
}

void Rigidbody::setAngularDrag(float drag) {
    if (!finiteOrLogged(*this, "the angular drag", drag)) return;
    m_angularDrag = std::max(drag, 0.0f);
    if (m_physics) m_physics->applyDamping(*this);
}

void Rigidbody::setUseGravity(bool on) {
    if (m_useGravity == on) return;
    m_useGravity = on;
    if (m_physics) m_physics->applyGravitySwitch(*this);
}

void Rigidbody::setKinematic(bool on) {
    if (m_kinematic == on) return;
    // In the world, m_kinematic is not written here, so PhysicsWorld::setKinematic starts while it
    // still holds the old state.
    if (m_physics) {
        m_physics->setKinematic(*this, on);
    } else {
        m_kinematic = on;
    }
}

glm::vec3 Rigidbody::velocity() const { return m_body ? toGlm(m_body->getLinearVelocity()) : m_pendingVelocity; }

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!finiteOrLogged(*this, "the velocity", v)) return;
    // Tested before the kinematic check, so a kinematic component without a body still stores its
    // pending velocity.
    if (!m_body) {
        m_pendingVelocity = v;
        return;
    }
    if (m_kinematic) return;  // code moves a kinematic body by its transform
    m_body->setLinearVelocity(toBt(v));
    // Setting a velocity does not wake a sleeping Bullet body; without this it would stay where it
    // is.
    m_body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return m_body ? toGlm(m_body->getAngularVelocity()) : m_pendingAngularVelocity;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!finiteOrLogged(*this, "the angular velocity", w)) return;
    if (!m_body) {
        m_pendingAngularVelocity = w;
        return;
    }
    if (m_kinematic) return;
    m_body->setAngularVelocity(toBt(w));
    // Capped at once, because the step's own capping comes only after Bullet has already turned
    // the body.
    m_physics->capAngularSpeed(*this);
    m_body->activate(true);
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
    // Must precede std::max, which would return the NaN because comparing it with 0 is false.
    if (std::isnan(radPerSecond)) radPerSecond = 0.0f;  // infinity is no cap, NaN none either
    m_maxAngularVelocity = std::max(radPerSecond, 0.0f);
    if (m_physics) m_physics->capAngularSpeed(*this);
}

glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::setPosition(const glm::vec3& worldPosition) {
    if (!finiteOrLogged(*this, "the position", worldPosition)) return;
    transform().setPosition(worldPosition);
    // The teleport takes a whole pose, so the unchanged rotation is read back from the transform
    // and sent along.
    if (m_physics) m_physics->teleport(*this, transform().position(), transform().rotation());
}

void Rigidbody::setRotation(const glm::quat& worldRotation) {
    if (!finiteOrLogged(*this, "the rotation",
                        glm::vec4(worldRotation.x, worldRotation.y, worldRotation.z, worldRotation.w)))
        return;
    transform().setRotation(worldRotation);
    if (m_physics) m_physics->teleport(*this, transform().position(), transform().rotation());
}

void Rigidbody::addForce(const glm::vec3& v, ForceMode mode) {
    // Without a body or when kinematic, the call ends before the finite check, so nothing is
    // logged.
    if (!m_body || m_kinematic || !finiteOrLogged(*this, "the force", v)) return;
    btVector3 f = toBt(v);
    switch (mode) {
        // Acts over the next step: force 6 on mass 2 for 0.02 s adds 0.06 m/s.
        case ForceMode::Force:
            m_body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division: 3 m/s² on mass 2 becomes force 6.
            m_body->applyCentralForce(f * m_mass);
            break;
        case ForceMode::Impulse:
            // Changes the velocity immediately by impulse / mass: 6 on mass 2 adds 3 m/s.
            m_body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            m_body->setLinearVelocity(m_body->getLinearVelocity() + f);
            break;
    }
    m_body->activate(true);
}

void Rigidbody::addTorque(const glm::vec3& v, ForceMode mode) {
    if (!m_body || m_kinematic || !finiteOrLogged(*this, "the torque", v)) return;
    btVector3 t = toBt(v);
    // Mass-independent modes need the inertia: torque = I × angular acceleration.
    auto inertiaTimes = [&](const btVector3& w) {
        // Bullet keeps only the inverse tensor, in world axes, so it is inverted back: inertia 0.4
        // and 5 rad/s² give torque 2.
        btMatrix3x3 inv = m_body->getInvInertiaTensorWorld();
        // An axis with inverse inertia 0 makes the matrix singular; the result is then zero torque
        // instead of a division by zero.
        if (btFabs(inv.determinant()) < 1e-12f) return btVector3(0, 0, 0);
        return inv.inverse() * w;
    };
    switch (mode) {
        case ForceMode::Force:
            m_body->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            m_body->applyTorque(inertiaTimes(t));
            break;
        case ForceMode::Impulse:
            m_body->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added directly, so this mode needs no inertia and works even where inertiaTimes
            // gives zero.
            m_body->setAngularVelocity(m_body->getAngularVelocity() + t);
            break;
    }
    // Matters for the two modes that change the speed here; queued torques act during the step and
    // meet the cap after it.
    m_physics->capAngularSpeed(*this);
    m_body->activate(true);
}

// A component without a Bullet body counts as not sleeping.
bool Rigidbody::isSleeping() const { return m_body && !m_body->isActive(); }

void Rigidbody::wakeUp() {
    if (m_body) m_body->activate(true);
}

void Rigidbody::onEnable() {
    // With no PhysicsWorld yet, nothing happens here; its constructor takes in bodies that are
    // already active.
    if (PhysicsWorld* physics = world().findSystem<PhysicsWorld>()) physics->addBody(*this);
}

void Rigidbody::onDisable() {
    if (m_physics) m_physics->removeBody(*this);
}

void Rigidbody::Bind(TypeRegistry& registry) {
    // Binding through setters keeps their limits for registry writes too: a mass of 0 still
    // becomes 0.0001, and a joined body is updated.
    registry.component<Rigidbody>("Rigidbody")
        .field("mass", viaSetter<Rigidbody, float>(&Rigidbody::mass, &Rigidbody::setMass))
        .field("drag", viaSetter<Rigidbody, float>(&Rigidbody::drag, &Rigidbody::setDrag))
        .field("angularDrag", viaSetter<Rigidbody, float>(&Rigidbody::angularDrag, &Rigidbody::setAngularDrag))
        .field("useGravity", viaSetter<Rigidbody, bool>(&Rigidbody::useGravity, &Rigidbody::setUseGravity))
        .field("isKinematic", viaSetter<Rigidbody, bool>(&Rigidbody::isKinematic, &Rigidbody::setKinematic))
        .field("maxAngularVelocity",
               viaSetter<Rigidbody, float>(&Rigidbody::maxAngularVelocity, &Rigidbody::setMaxAngularVelocity));
}

}  // namespace engine
