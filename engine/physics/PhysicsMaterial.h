#pragma once
// Friction and bounciness shared by colliders, as a data asset:
//   {"type": "PhysicsMaterial", "fields": {"friction": 0.2, "bounciness": 0.5}}

#include "engine/core/DataAsset.h"

namespace engine {

class PhysicsMaterial : public DataAsset {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    float friction = 0.6f;    // coefficient; a touching pair uses the mean of both
    float bounciness = 0.0f;  // 0 = no bounce, 1 = full bounce
};

}  // namespace engine
