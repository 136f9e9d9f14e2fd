/*
 * Lets a component play one clip at a time through the current AudioSystem. The voice number from
 * the last play links the two: stop, setVolume and isPlaying pass it on, and 0 means there is
 * none. Enabling may start the clip and disabling stops it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void AudioSource::setVolume(float volume) {
    // Stored even when nothing plays, since the next play passes it on.
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* audio = AudioSystem::current(); audio && m_voice) audio->setVolume(m_voice, m_volume);
}

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem* audio = AudioSystem::current();
    if (!audio) {
        Log::warning("audio source on " + gameObject().path() + ": no audio system, " + clip->name() + " not played");
        return;
    }
    // The old voice must be stopped before its number is overwritten, or a looping one could no
    // longer be reached.
    stop();
    m_voice = audio->play(*clip, loop, m_volume);
}

void AudioSource::stop() {
    if (m_voice == 0) return;
    if (AudioSystem* audio = AudioSystem::current()) audio->stop(m_voice);
    m_voice = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = AudioSystem::current();
    return audio && audio->isPlaying(m_voice);
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

// The same fields and operations are listed in registerAudioTypes, so keep the two in step.
void AudioSource::Bind(TypeRegistry& registry) {
    registry.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .field("volume", [](AudioSource& s, const FieldReader& r) { s.setVolume(r.floatNumber(1.0f)); })
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

}  // namespace engine
