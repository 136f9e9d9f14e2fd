#pragma once
// One numbered hole of the goal: the value shown on it and the colliders of its floor and of
// its trigger. Level content only; no code reads these.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Collider;
}

class GoalHole : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    int number = 0;                                          // the value shown on the hole
    engine::ComponentRef<engine::Collider> bottomCollider;   // the hole's floor
    engine::ComponentRef<engine::Collider> triggerCollider;  // the hole's trigger volume
};
