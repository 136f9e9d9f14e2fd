/*
 * Exposes a light's colour and intensity as fields that can be set by name.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Light::Bind(TypeRegistry& registry) {
    registry.component<Light>("Light").field("color", &Light::color).field("intensity", &Light::intensity);
}

}  // namespace engine
