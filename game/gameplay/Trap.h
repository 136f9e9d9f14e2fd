#pragma once
// Marks a collider as a trap: the player ball splits (or, at value 2, loses the run) when it
// touches one.

#include "engine/core/Component.h"

class Trap : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);
};
