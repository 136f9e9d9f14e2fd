/*
 * Works out where a virtual camera stands and how it is turned. While enabled, the component is
 * listed with the CameraRigSystem; updateState then damps the heading, places the camera from that
 * heading, and finally aims from the new position. The m_hasState flag links the calls: while it
 * is false, the next update jumps to the desired place instead of easing towards it.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraRigSystem.h"

namespace engine {
namespace {

const float kLn100 = std::log(100.0f);

// Turn about the world's up axis of a forward direction, in degrees (0 = looking along +z).
float headingOf(const glm::vec3& forward) {
    // Looking straight up or down has no heading, so tiny horizontal parts count as 0 instead of
    // giving a random angle.
    if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return 0.0f;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// The signed shortest turn from `from` to `to` in degrees, in (−180, 180].
float deltaAngle(float from, float to) {
    // From 350 to 10, fmod gives -340, and adding 360 yields a turn of +20 rather than almost a
    // full circle back.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// The direction must not be zero, since it is normalised; updateState checks the length first.
glm::quat lookRotation(const glm::vec3& direction) {
    glm::vec3 f = glm::normalize(direction);
    // Looking straight up or down: any up that is not parallel will do.
    glm::vec3 up = std::fabs(glm::dot(f, kUp)) > 0.9999f ? kForward : kUp;
    return glm::quatLookAtLH(f, up);
}

}  // namespace

float dampingFraction(float damping, float dt) {
    if (damping <= 0.0f) return 1.0f;
    if (dt <= 0.0f) return 0.0f;
    // With damping 1 and dt 1/60 this is about 0.074. What remains multiplies from step to step,
    // so two half steps close as much as one whole step.
    return 1.0f - std::exp(-dt * kLn100 / damping);
}

void VirtualCamera::onEnable() {
    m_hasState = false;
    if (auto* rig = world().findSystem<CameraRigSystem>()) rig->add(*this);
}

void VirtualCamera::onDisable() {
    if (auto* rig = world().findSystem<CameraRigSystem>()) rig->remove(*this);
}

void VirtualCamera::updateState(float dt) {
    const Transform& own = transform();
    glm::quat headingTurn{1.0f, 0.0f, 0.0f, 0.0f};
    if (GameObject* target = follow.get()) {
        const Transform& t = target->transform();
        float targetHeading = headingOf(t.forward());
        if (!m_hasState) {
            m_heading = targetHeading;
        } else {
            // Adding the shortest turn lets m_heading run past 360 degrees without harm, as
            // deltaAngle wraps the difference.
            m_heading += deltaAngle(m_heading, targetHeading) * dampingFraction(yawDamping, dt);
        }
        headingTurn = angleAxis(m_heading, kUp);
        // The offset is turned by the damped heading, not the target's own, so the camera swings
        // round behind a turning target.
        glm::vec3 desired = t.position() + headingTurn * bodyOffset;
        if (!m_hasState) {
            m_position = desired;
        } else {
            // Damp each axis of the heading frame on its own.
            glm::vec3 gap = glm::inverse(headingTurn) * (desired - m_position);
            gap.x *= dampingFraction(xDamping, dt);
            gap.y *= dampingFraction(yDamping, dt);
            gap.z *= dampingFraction(zDamping, dt);
            m_position += headingTurn * gap;
        }
    } else if (follow.id().isNull() || !m_hasState) {
        // Reached with no follow target set, or when the target cannot be found and there is no
        // earlier position to hold.
        m_position = own.position();
        m_heading = 0.0f;
    } else {
        // The target is gone: hold where the camera was rather than jump to this object.
        headingTurn = angleAxis(m_heading, kUp);
    }

    GameObject* aim = lookAt.get();
    glm::vec3 toAim = aim ? aim->transform().position() - m_position : glm::vec3(0.0f);
    // Compares squared lengths: a target closer than about 0.00001 units gives no usable
    // direction, so the next choice applies. The aim itself is not damped.
    if (aim && glm::dot(toAim, toAim) > 1e-10f) {
        m_rotation = lookRotation(toAim);
    } else if (glm::dot(lookDirection, lookDirection) > 1e-10f) {
        m_rotation = headingTurn * lookRotation(lookDirection);
    } else {
        m_rotation = headingTurn * own.rotation();
    }
    m_hasState = true;
}

void VirtualCamera::Bind(TypeRegistry& registry) {
    registry.component<VirtualCamera>("VirtualCamera")
        .field("priority", &VirtualCamera::priority)
        .field("follow", &VirtualCamera::follow)
        .field("bodyOffset", &VirtualCamera::bodyOffset)
        .field("xDamping", &VirtualCamera::xDamping)
        .field("yDamping", &VirtualCamera::yDamping)
        .field("zDamping", &VirtualCamera::zDamping)
        .field("yawDamping", &VirtualCamera::yawDamping)
        .field("lookAt", &VirtualCamera::lookAt)
        .field("lookDirection", &VirtualCamera::lookDirection)
        .field("fieldOfView", &VirtualCamera::fieldOfView);
}

}  // namespace engine
