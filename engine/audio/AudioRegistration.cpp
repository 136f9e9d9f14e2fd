#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes() { AudioSource::Bind(TypeRegistry::instance()); }

}  // namespace engine
