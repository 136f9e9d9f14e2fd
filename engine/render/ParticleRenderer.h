#pragma once
// Draws the particles of the ParticleSystem on the same object as camera-facing squares with its
// material (by default the soft round "Particle" picture, unlit, transparent). Each particle's
// colour multiplies the material's colour, so setting this renderer's own material colour tints
// the whole effect.

#include "engine/render/Drawable.h"

namespace engine {

class ParticleSystem;

class ParticleRenderer : public Drawable {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// The particle system on the same object, or nullptr.
    ParticleSystem* system() const;

protected:
    std::shared_ptr<Material> defaultMaterial() const override;
};

}  // namespace engine
