#pragma once

namespace engine {

/// Registers the rendering components (Camera, MeshFilter, MeshRenderer, SpriteRenderer, Light,
/// RenderSettings, BlobShadow, ParticleSystem, ParticleRenderer, Animation) and the "Material"
/// data asset with the TypeRegistry. Safe to call more than once.
void registerRenderTypes();

}  // namespace engine
