#pragma once
// Put beside a CameraBrain: the camera it drives shakes with the camera impulses that reach it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class CameraImpulseListener : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    // Scene-set fields
    /// Multiplies every impulse's displacement (0 = deaf).
    float gain = 1.0f;

    /// World-unit displacement of the impulses now running, heard at `position`.
    glm::vec3 displacementAt(const glm::vec3& position) const;
};

}  // namespace engine
