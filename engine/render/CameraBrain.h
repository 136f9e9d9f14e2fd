#pragma once
// Sits on the real camera's object and drives it from the virtual cameras: every frame, after the
// after-frame hooks, it takes the live virtual camera with the highest priority and writes its
// position and rotation into its own transform, plus the shake of a CameraImpulseListener on the
// same object. When another virtual camera takes over, the brain blends from where the camera was
// to the new one over `blendSeconds` with an ease in and out. With no live virtual camera the
// camera stays where it is.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class VirtualCamera;

class CameraBrain : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    // Scene-set fields
    /// Seconds of a hand-over between two virtual cameras; 0 cuts.
    float blendSeconds = 0.5f;

    // State
    /// The virtual camera that drives the camera now (the one blended to), or nullptr.
    VirtualCamera* liveCamera() const { return m_live.get(); }
    bool isBlending() const { return m_blendDuration > 0.0f && m_blendElapsed < m_blendDuration; }
    /// Vertical field of view in degrees, of the live virtual camera (blended); the renderer's
    /// camera may take it.
    float fieldOfView() const { return m_fieldOfView; }
    /// Position before any shake.
    const glm::vec3& unshakenPosition() const { return m_position; }

    /// Picks the live virtual camera among `cameras` (in the order they became live), blends, and
    /// moves the transform; `dt` in seconds of game time. The rig system calls it.
    void drive(const std::vector<VirtualCamera*>& cameras, float dt);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    ComponentRef<VirtualCamera> m_live;
    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_fieldOfView = 60.0f;
    bool m_hasOutput = false;
    // Blend from a fixed start (where the camera was at the hand-over) to the live virtual camera.
    glm::vec3 m_fromPosition{0.0f};
    glm::quat m_fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_fromFieldOfView = 60.0f;
    float m_blendElapsed = 0.0f;
    float m_blendDuration = 0.0f;
};

}  // namespace engine
