/*
 * Registers AudioSource with its template fields and its Play and Stop operations; the volume
 * field goes through setVolume, so a value from a template is clamped like one set in code.
 */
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
        .field("volume", [](AudioSource& s, const FieldReader& r) { s.setVolume(r.floatNumber(1.0f)); })
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

}  // namespace engine
