/*
 * Looks up the loaded scenes' render settings through the World and describes their fields to the
 * type registry.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace engine {

RenderSettings* RenderSettings::find(const World& world) { return world.findObjectOfType<RenderSettings>(); }

// Sky is read through Material::read, as it holds a shared material; the other fields are bound
// directly to their members.
void RenderSettings::Bind(TypeRegistry& registry) {
    registry.component<RenderSettings>("RenderSettings")
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("sky", [](RenderSettings& s, const FieldReader& r) { s.sky = Material::read(r); })
        .field("ambientSky", &RenderSettings::ambientSky)
        .field("ambientGround", &RenderSettings::ambientGround);
}

}  // namespace engine
