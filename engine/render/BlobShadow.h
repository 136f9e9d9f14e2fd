#pragma once
// A soft round shadow under a moving object (the balls): a dark spot on the surface straight
// below it — the highest mesh that receives shadows — larger and fainter the higher it floats.

#include "engine/core/Component.h"

namespace engine {

class BlobShadow : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Radius of the spot when the object rests on the surface, in world units before the
    /// object's scale.
    float radius = 0.55f;
    /// Darkness when resting, 0..1.
    float opacity = 0.45f;
    /// Height above the surface at which the spot has faded away, in world units.
    float fadeHeight = 4.0f;
};

}  // namespace engine
