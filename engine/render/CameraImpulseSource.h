#pragma once
// Emits camera shakes. An impulse is a push in the direction of its velocity that swings back and
// forth at `frequency` and dies away over `duration`; listeners within reach shake the camera they
// sit on by it. The displacement of one impulse at t seconds after its emission is
//
//   velocity × amplitudeGain × sin(2π · frequency · t) × (1 − t / duration)²  × reach,
//
// where reach is 1 within `impactRadius` of the emission point and falls linearly to 0 over the
// next `dissipationDistance` world units. Time is game time: a paused game holds the shake.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// One emitted impulse (kept by the rig system until it has died away).
struct CameraImpulse {
    double startTime = 0.0;  // s of game time
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float amplitudeGain = 0.1f;
    float frequency = 12.0f;  // Hz
    float duration = 0.5f;    // s
    float impactRadius = 100.0f;
    float dissipationDistance = 1000.0f;

    /// World-unit displacement at `listener` and game time `now` (zero before and after).
    glm::vec3 displacementAt(const glm::vec3& listener, double now) const;
    bool over(double now) const { return now - startTime >= duration; }
};

class CameraImpulseSource : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    // Scene-set fields
    /// World units of displacement per unit of velocity at the strongest.
    float amplitudeGain = 0.1f;
    /// Swings per second.
    float frequency = 12.0f;
    /// Seconds until the shake has died away.
    float duration = 0.5f;
    /// World units around the emission point with the full shake.
    float impactRadius = 100.0f;
    /// World units beyond the impact radius over which the shake fades to nothing.
    float dissipationDistance = 1000.0f;

    /// Emits an impulse at `position` pushing along `velocity` (its length is the strength).
    void emit(const glm::vec3& velocity, const glm::vec3& position);
    /// The same, at this object's position.
    void emit(const glm::vec3& velocity);
};

}  // namespace engine
