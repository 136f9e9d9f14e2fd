#pragma once
// The sound of a World: the output sources play on, and the listener's master volume (0..1;
// 0 silences everything while sources still play and end). Every play request goes to the trace
// as {"kind":"sound","clip":name,"volume":v}.
//
//   engine::AudioSystem audio(world, std::make_unique<engine::NullAudioOutput>());
//   audio.setMasterVolume(0.0f);

#include <memory>
#include <string>

#include "engine/core/System.h"

namespace engine {

class AudioClip;
class AudioOutput;
class World;

class AudioSystem : public System {
public:
    /// Registers itself with the world; destroy it before the world.
    AudioSystem(World& world, std::unique_ptr<AudioOutput> output);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The audio system of the running world, or nullptr.
    static AudioSystem* current();
    /// SDL2_mixer when a sound device opens, else the silent output with one log line.
    static std::unique_ptr<AudioOutput> openWindowOutput();

    // Listener
    float masterVolume() const { return m_masterVolume; }
    /// Clamped to 0..1.
    void setMasterVolume(float volume);

    // Used by audio sources
    std::uint64_t play(const AudioClip& clip, bool loop, float volume);
    void stop(std::uint64_t voice);
    bool isPlaying(std::uint64_t voice) const;
    void setVolume(std::uint64_t voice, float volume);

    /// Keeps the output's clock on the world's real time.
    void frameStart() override;
    SystemOrder order() const override { return SystemOrder::Audio; }

private:
    World& m_world;
    std::unique_ptr<AudioOutput> m_output;
    float m_masterVolume = 1.0f;
};

}  // namespace engine
