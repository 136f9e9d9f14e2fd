#pragma once
// Plays simple animation clips on its object: one clip at a time, by name, advanced in game time
// every frame. The default clip is the one named `defaultClip` (or the first). Times can be set
// as a fraction of a clip's length ("normalised time", 0 start … 1 end) and sampled at once, which
// shows a pose without animating.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Animation : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    std::vector<AnimationClip> clips;
    std::string defaultClip;   // empty: the first clip
    bool playOnEnable = true;  // plays the default clip whenever enabled
    float speed = 1.0f;        // 1 = as keyed

    /// Plays a clip from its start; empty name: the default clip. False (logged) when there is no such clip.
    bool play(std::string_view name = {});
    /// Stops; the object keeps its current pose.
    void stop();
    /// Whether a clip plays (the named one, when a name is given).
    bool isPlaying(std::string_view name = {}) const;
    /// The clip playing (or last played), or nullptr.
    const AnimationClip* current() const;
    /// The default clip, or nullptr when there are no clips.
    const AnimationClip* defaultClipPtr() const;
    const AnimationClip* find(std::string_view name) const;

    /// Moves the named clip (empty: default) to a fraction of its length; it becomes current.
    void setNormalizedTime(std::string_view name, float t);
    /// Where the current clip is, as a fraction of its length.
    float normalizedTime() const;
    /// Applies the current clip's pose at its current time now.
    void sample();

protected:
    void onEnable() override;
    void onUpdate() override;

private:
    int m_current = -1;
    float m_time = 0.0f;  // seconds into the current clip
    bool m_playing = false;
};

}  // namespace engine
