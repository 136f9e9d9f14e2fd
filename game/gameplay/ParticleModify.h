#pragma once
// Tints particle effects: SetColor gives each listed renderer a material of its own in that colour,
// so that the template's shared material and other copies of the effect keep theirs.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class ParticleRenderer;
}

class ParticleModify : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    std::vector<engine::ComponentRef<engine::ParticleRenderer>> PsrColorNeedSets;  // scene-set

    /// The main colour of each listed renderer's own material.
    void SetColor(const engine::Color& c);
};
