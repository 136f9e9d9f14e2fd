#include "engine/render/ParticleRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

ParticleSystem* ParticleRenderer::system() const { return gameObject().getComponent<ParticleSystem>(); }

std::shared_ptr<Material> ParticleRenderer::defaultMaterial() const {
    auto m = std::make_shared<Material>();
    m->lit = false;
    m->transparent = true;
    m->texture = "Particle";
    return m;
}

}  // namespace engine
