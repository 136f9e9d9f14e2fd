/*
 * Finds the particle system beside the renderer, builds its default material and registers the
 * fields a template may set.
 */
#include "engine/render/ParticleRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleSystem* ParticleRenderer::system() const { return gameObject().getComponent<ParticleSystem>(); }

// Each call builds a new material, so two results share no state and changing one leaves the other
// alone.
std::shared_ptr<Material> ParticleRenderer::defaultMaterial() const {
    auto m = std::make_shared<Material>();
    m->lit = false;
    m->transparent = true;
    m->texture = "Particle";
    return m;
}

void ParticleRenderer::Bind(TypeRegistry& registry) {
    registry.component<ParticleRenderer>("ParticleRenderer")
        .field("material", [](ParticleRenderer& d, const FieldReader& r) { d.setSharedMaterial(Material::read(r)); })
        .field("sortingOrder", &ParticleRenderer::sortingOrder);
}

}  // namespace engine
