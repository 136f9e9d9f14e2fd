#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettings* RenderSettings::find(const World& world) { return world.findObjectOfType<RenderSettings>(); }

}  // namespace engine
