/*
 * Gives each voice an end time and compares it with the clock: a 1.5 second clip started at 10
 * stops at exactly 11.5, while looping voices stay until stopped.
 */
#include "engine/audio/NullAudioOutput.h"

#include "engine/audio/AudioClip.h"

namespace engine {

std::uint64_t NullAudioOutput::play(const AudioClip& clip, bool loop, float /*volume*/) {
    std::uint64_t voice = m_next++;
    m_voices[voice] = {m_now + clip.length(), loop};
    return voice;
}

bool NullAudioOutput::isPlaying(std::uint64_t voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() && (it->second.loop || m_now < it->second.end);
}

void NullAudioOutput::advanceTo(double seconds) {
    m_now = seconds;
    std::erase_if(m_voices, [&](const auto& v) { return !v.second.loop && m_now >= v.second.end; });
}

}  // namespace engine
