#pragma once
// What a ray cast against the physics world found.

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"

namespace engine {

class Collider;

struct RaycastHit {
    ObjectRef object;                 // the hit collider's object
    ComponentRef<Collider> collider;  // the hit collider
    glm::vec3 point{0.0f};            // world position of the hit
    glm::vec3 normal{0.0f};           // world surface normal at the hit
    float distance = 0.0f;            // from the ray's origin, world units
};

}  // namespace engine
