/*
 * Connects a World to an audio output: sources find the system through current, and their calls
 * are handed to the output by voice number. At each frame start the output gets the world's real
 * time, by which the silent output ends its voices.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace engine {

// A null output is replaced by the silent one, so the other methods use m_output without a test.
AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioOutput> output)
    : m_world(world), m_output(output ? std::move(output) : std::make_unique<NullAudioOutput>()) {
    // The clock is set before any play, so a voice started before the first frameStart gets its
    // end from the right time.
    m_output->advanceTo(m_world.time().realTime());
    m_world.addSystem(this);
}

AudioSystem::~AudioSystem() { m_world.removeSystem(this); }

AudioSystem* AudioSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->findSystem<AudioSystem>() : nullptr;
}

std::unique_ptr<AudioOutput> AudioSystem::openWindowOutput() {
    std::string why;
    if (auto mixer = MixerAudioOutput::open(why)) return mixer;
    Log::warning("sound: no sound device (" + why + "), the game runs silent");
    return std::make_unique<NullAudioOutput>();
}

void AudioSystem::setMasterVolume(float volume) {
    m_masterVolume = std::clamp(volume, 0.0f, 1.0f);
    m_output->setMasterVolume(m_masterVolume);
}

std::uint64_t AudioSystem::play(const AudioClip& clip, bool loop, float volume) {
    // Written before the output is asked, so a sound the output drops is traced too.
    Trace::write(TraceRecord("sound").add("clip", clip.name()).add("volume", volume));
    return m_output->play(clip, loop, volume);
}

void AudioSystem::stop(std::uint64_t voice) { m_output->stop(voice); }

bool AudioSystem::isPlaying(std::uint64_t voice) const { return voice != 0 && m_output->isPlaying(voice); }

void AudioSystem::setVolume(std::uint64_t voice, float volume) { m_output->setVolume(voice, volume); }

void AudioSystem::frameStart() { m_output->advanceTo(m_world.time().realTime()); }

}  // namespace engine
