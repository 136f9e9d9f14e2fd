#pragma once
// A rigid body: makes its object move under gravity, forces and contacts. The colliders on the
// object and its descendants (down to the next rigid body) make up its shape; after each physics
// step the body writes its position and rotation to the object's transform. A kinematic body
// does not react to forces or contacts: code moves its transform and the body follows, pushing
// dynamic bodies out of the way.
//
// Values set before the body is in a physics world (in a template, on an inactive object) are
// kept and applied when it enters one.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;

/// How addForce and addTorque interpret their vector.
enum class ForceMode {
    Force,           // N (N·m): spread over the next step, scaled by 1/mass
    Acceleration,    // m/s² (rad/s²): spread over the next step, independent of mass
    Impulse,         // N·s: an instant change of momentum
    VelocityChange,  // m/s (rad/s): an instant change of velocity, independent of mass
};

class Rigidbody : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    Rigidbody();
    ~Rigidbody() override;

    // Mass and damping
    float mass() const { return m_mass; }
    /// kg; values below 0.0001 are raised to it.
    void setMass(float kg);
    /// Linear drag, 1/s: the velocity shrinks by 1 / (1 + drag × step) each step.
    float drag() const { return m_drag; }
    void setDrag(float drag);
    /// Angular drag, 1/s, like drag for the spin.
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float drag);

    // Switches
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    bool isKinematic() const { return m_kinematic; }
    /// Any time: the body keeps its place; a body that becomes dynamic starts at rest.
    void setKinematic(bool on);

    // Velocity
    /// m/s, world space.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    /// rad/s, world space.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    /// Cap of the angular speed, rad/s (default 7).
    float maxAngularVelocity() const { return m_maxAngularVelocity; }
    void setMaxAngularVelocity(float radPerSecond);

    // Placement
    /// The body's world position (that of its object).
    glm::vec3 position() const;
    /// Teleports body and transform together; a kinematic body moves there at the next step.
    void setPosition(const glm::vec3& worldPosition);
    glm::quat rotation() const;
    void setRotation(const glm::quat& worldRotation);

    // Forces (see ForceMode); each wakes the body
    void addForce(const glm::vec3& v, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& v, ForceMode mode = ForceMode::Force);

    // Sleeping: a resting body stops being simulated until something touches or moves it
    bool isSleeping() const;
    void wakeUp();

    /// The body is in a physics world (its object is active and a world exists).
    bool inWorld() const { return m_physics != nullptr; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    struct Motion;

    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_kinematic = false;
    bool m_held = false;  // out of the simulation while its object is held (World::setHeld)
    float m_maxAngularVelocity = 7.0f;
    glm::vec3 m_pendingVelocity{0.0f};  // used while not in a world
    glm::vec3 m_pendingAngularVelocity{0.0f};

    // Owned by the physics world while registered (cleared by it when it goes away first).
    PhysicsWorld* m_physics = nullptr;
    std::unique_ptr<Motion> m_motion;
    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<btCompoundShape> m_compound;  // null when the one collider is the shape
    std::vector<Collider*> m_solid;               // colliders forming the shape, by compound child index
    glm::vec3 m_syncedPosition{0.0f};             // transform as last pushed or written back
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_stepStartVelocity{0.0f};  // velocity entering the current step (contacts)
    int m_listIndex = -1;
};

}  // namespace engine
