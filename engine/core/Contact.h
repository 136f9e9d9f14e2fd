#pragma once
// What the contact and trigger hooks receive. Filled by the physics layer after a step; every
// reference is a weak handle because the other object may be gone by the time it is read.

#include <glm/glm.hpp>

#include "engine/core/ObjectRef.h"

namespace engine {

/// A new solid contact between this object's collider and another one.
struct Contact {
    ObjectRef other;                        // the other collider's object
    ComponentRef<Component> otherCollider;  // the other collider
    ComponentRef<Component> collider;       // this object's collider that touched
    glm::vec3 point{0.0f};                  // world position of the first contact point
    glm::vec3 normal{0.0f};                 // world normal pointing from the other body to this one
    glm::vec3 relativeVelocity{0.0f};       // this body's velocity minus the other's, m/s
};

/// A collider entering a trigger, seen from either side.
struct TriggerContact {
    ObjectRef other;  // the object on the other side of the entry
    ComponentRef<Component> otherCollider;
    ComponentRef<Component> collider;  // this object's collider (the trigger or the one entering)
};

}  // namespace engine
