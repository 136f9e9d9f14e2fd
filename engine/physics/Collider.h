#pragma once
// Base of the colliders: a shape on a scene object, solid or a trigger, with friction and
// bounciness. A collider moves with the nearest rigid body on its object or its parents; without
// one it is static (code may still move its object; the world follows at the next step). While
// the collider is disabled or its object inactive it is out of the world.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsMaterial;
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Placement
    /// Centre of the shape in the object's local space (scaled with the object).
    const glm::vec3& center() const { return m_center; }
    void setCenter(const glm::vec3& localCenter);

    // Response
    /// A trigger reports entries and pushes nothing.
    bool isTrigger() const { return m_trigger; }
    void setTrigger(bool trigger);
    /// Friction coefficient; a touching pair uses the mean of both.
    float friction() const { return m_friction; }
    void setFriction(float friction);
    /// 0 = no bounce, 1 = full bounce; a touching pair uses the mean of both.
    float bounciness() const { return m_bounciness; }
    void setBounciness(float bounciness);
    /// Takes friction and bounciness from a shared material.
    void setMaterial(const PhysicsMaterial& material);

    /// The rigid body it moves with, or nullptr when static or out of the world.
    Rigidbody* attachedRigidbody() const { return m_body; }
    bool inWorld() const { return m_physics != nullptr; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// A new shape at the object's world scale `scale`; `movesWithBody` asks for a shape a
    /// dynamic body can carry (a mesh becomes its convex hull).
    virtual std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, bool movesWithBody) const = 0;
    /// Resizes `shape` (made by createShape) for a new scale or size; false when it must be made anew.
    virtual bool resizeShape(btCollisionShape& shape, const glm::vec3& scale) const = 0;
    /// For subclasses' setters: the size changed (resized at the next step).
    void sizeChanged() { m_sizeDirty = true; }
    /// For subclasses' setters: the shape must be made anew now.
    void shapeReplaced();

private:
    friend class PhysicsWorld;

    glm::vec3 m_center{0.0f};
    bool m_trigger = false;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;

    // Owned by the physics world while registered (cleared by it when it goes away first).
    PhysicsWorld* m_physics = nullptr;
    Rigidbody* m_body = nullptr;  // the body it moves with
    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object;  // its own Bullet object: static or trigger
    int m_childIndex = -1;                        // place in the body's compound
    glm::vec3 m_syncedScale{1.0f};
    glm::vec3 m_syncedPosition{0.0f};  // world pose (own object) or pose in the body
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_sizeDirty = false;
    bool m_poseCurrent = false;         // Bullet has it as its transform was at m_syncedChanges
    std::uint32_t m_syncedChanges = 0;  // the transform's change count when last synced
    int m_listIndex = -1;
};

}  // namespace engine
