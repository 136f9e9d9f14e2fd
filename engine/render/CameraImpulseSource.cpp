/*
 * Packs a source's settings, the emission point and the current game time into a CameraImpulse and
 * hands it to the CameraRigSystem, whose sum later calls displacementAt. The settings are copied,
 * so changing a field of the source leaves impulses already running as they are.
 */
#include "engine/render/CameraImpulseSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraRigSystem.h"

namespace engine {

glm::vec3 CameraImpulse::displacementAt(const glm::vec3& listener, double now) const {
    double t = now - startTime;
    // A duration of zero or less leaves here, before fade divides by it.
    if (t < 0.0 || duration <= 0.0f || t >= duration) return glm::vec3(0.0f);
    float distance = glm::length(listener - position);
    float reach = 1.0f;
    if (distance > impactRadius) {
        // With impactRadius 100 and dissipationDistance 1000, a listener 600 away gets 1 − 500 /
        // 1000 = 0.5. A dissipationDistance of 0 ends the shake sharply at the radius.
        reach = dissipationDistance > 0.0f ? 1.0f - (distance - impactRadius) / dissipationDistance : 0.0f;
        reach = std::max(0.0f, reach);
    }
    float fade = 1.0f - static_cast<float>(t) / duration;
    float swing = std::sin(2.0f * std::numbers::pi_v<float> * frequency * static_cast<float>(t));
    // At 12 Hz over 0.5 s the first peak comes at t = 1/48 s, where fade² is about 0.92.
    return velocity * (amplitudeGain * swing * fade * fade * reach);
}

void CameraImpulseSource::emit(const glm::vec3& velocity, const glm::vec3& position) {
    auto* rig = world().findSystem<CameraRigSystem>();
    if (!rig) {
        Log::warning("a camera impulse was emitted with no camera rig running; nothing shakes");
        return;
    }
    CameraImpulse impulse;
    impulse.startTime = world().time().gameTime();
    impulse.position = position;
    impulse.velocity = velocity;
    impulse.amplitudeGain = amplitudeGain;
    impulse.frequency = frequency;
    impulse.duration = duration;
    impulse.impactRadius = impactRadius;
    impulse.dissipationDistance = dissipationDistance;
    rig->addImpulse(impulse);
}

void CameraImpulseSource::emit(const glm::vec3& velocity) { emit(velocity, transform().position()); }

void CameraImpulseSource::Bind(TypeRegistry& registry) {
    registry.component<CameraImpulseSource>("CameraImpulseSource")
        .field("amplitudeGain", &CameraImpulseSource::amplitudeGain)
        .field("frequency", &CameraImpulseSource::frequency)
        .field("duration", &CameraImpulseSource::duration)
        .field("impactRadius", &CameraImpulseSource::impactRadius)
        .field("dissipationDistance", &CameraImpulseSource::dissipationDistance);
}

}  // namespace engine
