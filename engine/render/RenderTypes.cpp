#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Animation.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// The "material" field every renderer shares.
template <class T>
void materialField(TypeBuilder<T>& b) {
    b.field("material", [](T& d, const FieldReader& r) { d.setSharedMaterial(Material::read(r)); });
    b.field("sortingOrder", &T::sortingOrder);
}

}  // namespace

void registerRenderTypes() {
    TypeRegistry& reg = TypeRegistry::instance();
    registerMaterialType();

    reg.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background)
        .field("drawOrder", &Camera::drawOrder);

    reg.component<MeshFilter>("MeshFilter").field("mesh", [](MeshFilter& f, const FieldReader& r) {
        f.mesh = MeshFilter::read(r);
    });

    auto mesh = reg.component<MeshRenderer>("MeshRenderer");
    materialField(mesh);
    mesh.field("receiveShadows", &MeshRenderer::receiveShadows);

    auto sprite = reg.component<SpriteRenderer>("SpriteRenderer");
    materialField(sprite);
    sprite.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size);

    reg.component<Light>("Light").field("color", &Light::color).field("intensity", &Light::intensity);

    reg.component<RenderSettings>("RenderSettings")
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("sky", [](RenderSettings& s, const FieldReader& r) { s.sky = Material::read(r); })
        .field("ambientSky", &RenderSettings::ambientSky)
        .field("ambientGround", &RenderSettings::ambientGround);

    reg.component<BlobShadow>("BlobShadow")
        .field("radius", &BlobShadow::radius)
        .field("opacity", &BlobShadow::opacity)
        .field("fadeHeight", &BlobShadow::fadeHeight);

    reg.component<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("unscaledTime", &ParticleSystem::unscaledTime)
        .field("rate", &ParticleSystem::rate)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("startColor", &ParticleSystem::startColor)
        .field("startColor2", &ParticleSystem::startColor2)
        .field("randomRotation", &ParticleSystem::randomRotation)
        .field("lifeColorStart", &ParticleSystem::lifeColorStart)
        .field("lifeColorEnd", &ParticleSystem::lifeColorEnd)
        .field("lifeSizeStart", &ParticleSystem::lifeSizeStart)
        .field("lifeSizeEnd", &ParticleSystem::lifeSizeEnd)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .operation("Play", &ParticleSystem::play)
        .operation("Clear", &ParticleSystem::clear);

    auto particles = reg.component<ParticleRenderer>("ParticleRenderer");
    materialField(particles);

    reg.component<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("defaultClip", &Animation::defaultClip)
        .field("playOnEnable", &Animation::playOnEnable)
        .field("speed", &Animation::speed);
}

}  // namespace engine
