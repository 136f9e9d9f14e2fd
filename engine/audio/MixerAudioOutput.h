#pragma once
// Sound through SDL2_mixer: one mixer channel per voice. Made only in a window.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioOutput : public AudioOutput {
public:
    /// Opens the sound device; nullptr, with the reason in `why`, when there is none.
    static std::unique_ptr<MixerAudioOutput> open(std::string& why);
    ~MixerAudioOutput() override;
    MixerAudioOutput(const MixerAudioOutput&) = delete;
    MixerAudioOutput& operator=(const MixerAudioOutput&) = delete;

    std::uint64_t play(const AudioClip& clip, bool loop, float volume) override;
    void stop(std::uint64_t voice) override;
    bool isPlaying(std::uint64_t voice) const override;
    void setVolume(std::uint64_t voice, float volume) override;
    void setMasterVolume(float volume) override;

private:
    MixerAudioOutput() = default;
    Mix_Chunk* chunkFor(const AudioClip& clip);
    int channelOf(std::uint64_t voice) const;

    std::map<std::string, Mix_Chunk*> m_chunks;  // by file
    std::vector<std::uint64_t> m_channelVoice;   // the voice each channel last started
    std::uint64_t m_next = 1;
};

}  // namespace engine
