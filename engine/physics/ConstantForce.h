#pragma once
// Pushes the rigid body of its object with a force and a torque at every physics step. Both
// may be rewritten at any time (game code rewrites them every step); zero does nothing.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;

class ConstantForce : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// World-space force, N.
    glm::vec3 force{0.0f};
    /// World-space torque, N·m.
    glm::vec3 torque{0.0f};

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_physics = nullptr;  // cleared by the world when it goes away first
    int m_listIndex = -1;
};

}  // namespace engine
