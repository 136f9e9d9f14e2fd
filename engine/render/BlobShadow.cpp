/*
 * Registers the BlobShadow component, exposing its radius, opacity and fade height as template
 * fields.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void BlobShadow::Bind(TypeRegistry& registry) {
    registry.component<BlobShadow>("BlobShadow")
        .field("radius", &BlobShadow::radius)
        .field("opacity", &BlobShadow::opacity)
        .field("fadeHeight", &BlobShadow::fadeHeight);
}

}  // namespace engine
