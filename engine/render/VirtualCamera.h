#pragma once
// A place the real camera can be driven from: it follows a target with an offset and damping,
// and looks along a direction, at a target, or the way its own object is turned. Of every live
// virtual camera (enabled, on an active object) the one with the highest priority drives the
// camera that has a CameraBrain; an inactive one drives nothing.
//
// Following. The desired position is the target's position plus `bodyOffset`, turned by the
// target's heading (its turn about the world's up axis). The camera moves towards it on each axis
// of that heading frame, and its heading towards the target's, with damping in seconds:
//   0        snaps: the camera is exactly where it should be every frame;
//   d > 0    closes the gap exponentially, so that 1 % of it remains after d seconds
//            (time constant d / ln 100, about d / 4.6), whatever the frame rate.
// When a virtual camera becomes live (or snapToTarget() is called) it starts at the desired place.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class VirtualCamera : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    // Scene-set fields
    /// The live virtual camera with the highest priority drives the camera; ties go to the one
    /// enabled last.
    int priority = 10;
    /// Object to follow; none = the camera stays at its own object's position. When the target
    /// is destroyed the camera holds the place it had.
    ObjectRef follow;
    /// World units from the follow target, in the target's heading frame (x right, y up, z forward).
    glm::vec3 bodyOffset{0.0f, 0.0f, -10.0f};
    /// Follow damping in seconds per axis of the heading frame, and of the heading (see above).
    float xDamping = 1.0f;
    float yDamping = 1.0f;
    float zDamping = 1.0f;
    float yawDamping = 0.0f;
    /// Object to look at; it wins over lookDirection.
    ObjectRef lookAt;
    /// Direction to look along, in the target's heading frame; zero = the way the virtual camera's
    /// own object is turned (also turned by the heading when following).
    glm::vec3 lookDirection{0.0f};
    /// Vertical field of view in degrees, blended like the position.
    float fieldOfView = 60.0f;

    // State (what the camera gets from this virtual camera this frame)
    const glm::vec3& statePosition() const { return m_position; }
    const glm::quat& stateRotation() const { return m_rotation; }
    /// Enabled on an active object: it can drive the camera.
    bool isLive() const { return isActiveAndEnabled(); }
    /// Starts the next update at the desired place, without damping (after a teleport, say).
    void snapToTarget() { m_hasState = false; }

    /// Moves the state by `dt` seconds towards the desired place (the rig system calls this after
    /// the after-frame hooks).
    void updateState(float dt);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_heading = 0.0f;  // degrees about the world's up axis
    bool m_hasState = false;
};

/// Share of the remaining gap to close in `dt` seconds with damping `damping` (see above).
float dampingFraction(float damping, float dt);

}  // namespace engine
