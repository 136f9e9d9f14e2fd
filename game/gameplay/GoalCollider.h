#pragma once
// Marks a collider of the goal with the index of the hole it belongs to. Level content only.

#include "engine/core/Component.h"

class GoalCollider : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    int index = 0;  // hole index (0 for the 2, 10 for the 2048)
};
