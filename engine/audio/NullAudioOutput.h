#pragma once
// The silent output: plays nothing, but keeps each voice's time so that a voice stops playing
// once its clip's length has passed, as it does in the mixer. Its clock is the World's real time,
// so headless runs stay deterministic.

#include <map>

#include "engine/audio/AudioOutput.h"

namespace engine {

class NullAudioOutput : public AudioOutput {
public:
    std::uint64_t play(const AudioClip& clip, bool loop, float volume) override;
    void stop(std::uint64_t voice) override { m_voices.erase(voice); }
    bool isPlaying(std::uint64_t voice) const override;
    void setVolume(std::uint64_t /*voice*/, float /*volume*/) override {}
    void setMasterVolume(float /*volume*/) override {}
    void advanceTo(double seconds) override;

private:
    struct Voice {
        double end = 0.0;  // seconds of real time
        bool loop = false;
    };
    double m_now = 0.0;
    std::uint64_t m_next = 1;
    std::map<std::uint64_t, Voice> m_voices;
};

}  // namespace engine
