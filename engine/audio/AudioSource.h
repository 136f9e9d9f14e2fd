#pragma once
// Plays a clip on its object: once or looping, at a volume 0..1. Disabling the source (or its
// object) stops it; with playOnEnable it starts whenever it is enabled.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnEnable = false;

    float volume() const { return m_volume; }
    /// Clamped to 0..1; a playing clip follows at once.
    void setVolume(float volume);

    /// Plays the clip from its start (stopping what played before). Without a clip, or while the
    /// source is disabled, nothing plays.
    void play();
    void stop();
    /// The clip is sounding: started, not stopped, and (unless looping) its length not yet passed.
    bool isPlaying() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    float m_volume = 1.0f;
    std::uint64_t m_voice = 0;
};

}  // namespace engine
