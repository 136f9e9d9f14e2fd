#include "game/gameplay/ParticleModify.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleRenderer.h"

void ParticleModify::SetColor(const engine::Color& c) {
    for (const auto& ref : PsrColorNeedSets) {
        // material() is the renderer's own copy, made on first use; the shared one stays.
        if (engine::ParticleRenderer* renderer = ref.get()) renderer->material().color = c;
    }
}

void ParticleModify::Bind(engine::TypeRegistry& registry) {
    registry.component<ParticleModify>("ParticleModify").field("PsrColorNeedSets", &ParticleModify::PsrColorNeedSets);
}
