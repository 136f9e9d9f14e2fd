#pragma once
// Where audio sources play: SDL2_mixer in a window, a silent clock-keeping output headless or on
// a machine without a sound card. A voice is one playing of one clip.

#include <cstdint>

namespace engine {

class AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// Starts the clip; returns the voice, or 0 when it could not play.
    virtual std::uint64_t play(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    /// The voice is still sounding (a looping voice until stopped).
    virtual bool isPlaying(std::uint64_t voice) const = 0;
    /// Volume of one voice, 0..1.
    virtual void setVolume(std::uint64_t voice, float volume) = 0;
    /// Scales every voice, 0..1 (0: silent, voices still run and end).
    virtual void setMasterVolume(float volume) = 0;
    /// The time now, seconds of real time (the null output ends voices by it).
    virtual void advanceTo(double /*seconds*/) {}
};

}  // namespace engine
