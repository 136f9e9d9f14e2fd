#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerAudioTypes() {
    TypeRegistry::instance()
        .component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .field("volume", [](AudioSource& s, const FieldReader& r) { s.setVolume(static_cast<float>(r.number(1.0))); })
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

}  // namespace engine
