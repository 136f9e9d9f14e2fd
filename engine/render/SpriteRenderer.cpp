/*
 * Gives sprites their fallback material and registers their template fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

// Builds a new material on each call, so changing one sprite's default does not affect another's.
std::shared_ptr<Material> SpriteRenderer::defaultMaterial() const {
    auto m = std::make_shared<Material>();
    m->lit = false;
    m->transparent = true;
    return m;
}

// The material is set through setSharedMaterial rather than by writing a member; the other fields
// are bound directly.
void SpriteRenderer::Bind(TypeRegistry& registry) {
    registry.component<SpriteRenderer>("SpriteRenderer")
        .field("material", [](SpriteRenderer& d, const FieldReader& r) { d.setSharedMaterial(Material::read(r)); })
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size);
}

}  // namespace engine
