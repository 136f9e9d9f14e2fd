/*
 * Asks the world's CameraRigSystem for the summed impulses at a position and scales them by gain;
 * in a world without that system the displacement is zero.
 */
#include "engine/render/CameraImpulseListener.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/CameraRigSystem.h"

namespace engine {

glm::vec3 CameraImpulseListener::displacementAt(const glm::vec3& position) const {
    auto* rig = world().findSystem<CameraRigSystem>();
    return rig ? rig->impulseDisplacementAt(position) * gain : glm::vec3(0.0f);
}

void CameraImpulseListener::Bind(TypeRegistry& registry) {
    registry.component<CameraImpulseListener>("CameraImpulseListener").field("gain", &CameraImpulseListener::gain);
}

}  // namespace engine
