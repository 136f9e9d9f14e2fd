/*
 * Chooses a virtual camera on each drive() call, eases the pose and field of view towards it and
 * writes the result to the transform. m_position, m_rotation and m_fieldOfView hold the last
 * output without shake and are the start of the next blend, so shake must stay out of them.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraImpulseListener.h"
#include "engine/render/CameraRigSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/tween/Ease.h"

namespace engine {

void CameraBrain::onEnable() {
    if (auto* rig = world().findSystem<CameraRigSystem>()) rig->add(*this);
}

void CameraBrain::onDisable() {
    if (auto* rig = world().findSystem<CameraRigSystem>()) rig->remove(*this);
}

void CameraBrain::drive(const std::vector<VirtualCamera*>& cameras, float dt) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : cameras) {
        // On equal priority the later one in the list wins, which is the one that became live
        // last.
        if (c->isLive() && (!best || c->priority >= best->priority)) best = c;
    }
    if (!best) {
        m_live.reset();
        m_blendDuration = 0.0f;
        return;
    }

    if (best != m_live.get()) {
        // The first camera, and one that follows a call with no live camera, cuts instead of
        // blending.
        bool blend = m_hasOutput && !m_live.id().isNull() && blendSeconds > 0.0f;
        m_live = ComponentRef<VirtualCamera>(best);
        if (blend) {
            // The start is the last output, so a hand-over in the middle of a blend goes on from
            // the half-way pose without a jump.
            m_fromPosition = m_position;
            m_fromRotation = m_rotation;
            m_fromFieldOfView = m_fieldOfView;
            m_blendElapsed = 0.0f;
            m_blendDuration = blendSeconds;
        } else {
            m_blendDuration = 0.0f;
        }
    } else if (isBlending()) {
        m_blendElapsed += dt;
    }

    glm::vec3 position = best->statePosition();
    glm::quat rotation = best->stateRotation();
    float fov = best->fieldOfView;
    if (isBlending()) {
        // Half-way through, k is 0.5: a blend from 60 to 40 degrees gives 50.
        float k = evaluateEase(Ease::InOutSine, m_blendElapsed / m_blendDuration);
        position = m_fromPosition + (position - m_fromPosition) * k;
        rotation = glm::normalize(glm::slerp(m_fromRotation, rotation, k));
        fov = m_fromFieldOfView + (fov - m_fromFieldOfView) * k;
    }
    m_position = position;
    m_rotation = rotation;
    m_fieldOfView = fov;
    m_hasOutput = true;

    glm::vec3 shake(0.0f);
    CameraImpulseListener* listener = gameObject().getComponent<CameraImpulseListener>();
    if (listener && listener->isActiveAndEnabled()) shake = listener->displacementAt(position);
    transform().setPosition(position + shake);
    transform().setRotation(rotation);
}

void CameraBrain::Bind(TypeRegistry& registry) {
    registry.component<CameraBrain>("CameraBrain").field("blendSeconds", &CameraBrain::blendSeconds);
}

}  // namespace engine
