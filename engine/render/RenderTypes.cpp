/*
 * Single entry point that fills the shared TypeRegistry with the rendering types. It holds no
 * state of its own: the material asset goes through its own function, and each component describes
 * itself through its static Bind, so a component left out of the list is not registered by this
 * call.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animation.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void registerRenderTypes() {
    TypeRegistry& registry = TypeRegistry::instance();
    registerMaterialType();
    Camera::Bind(registry);
    MeshFilter::Bind(registry);
    MeshRenderer::Bind(registry);
    SpriteRenderer::Bind(registry);
    Light::Bind(registry);
    RenderSettings::Bind(registry);
    BlobShadow::Bind(registry);
    ParticleSystem::Bind(registry);
    ParticleRenderer::Bind(registry);
    Animation::Bind(registry);
}

}  // namespace engine
