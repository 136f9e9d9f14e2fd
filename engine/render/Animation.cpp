/*
 * Keeps an index into the clip list and a time in seconds, and writes the pose of that clip to the
 * object's transform. play() selects a clip, rewinds it and poses the object at once; onUpdate()
 * then advances the time until a clip that does not loop ends. setNormalizedTime() only moves the
 * index and time, so sample() must follow to show the pose while nothing plays.
 */
#include "engine/render/Animation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

const AnimationClip* Animation::find(std::string_view name) const {
    for (const AnimationClip& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// A default name that matches no clip falls back to the first clip.
const AnimationClip* Animation::defaultClipPtr() const {
    if (clips.empty()) return nullptr;
    if (!defaultClip.empty()) {
        if (const AnimationClip* c = find(defaultClip)) return c;
    }
    return &clips.front();
}

// The range is checked on each call because the clip list is public and may shrink after a clip
// was chosen.
const AnimationClip* Animation::current() const {
    return m_current >= 0 && m_current < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(m_current)]
                                                                        : nullptr;
}

bool Animation::play(std::string_view name) {
    const AnimationClip* c = name.empty() ? defaultClipPtr() : find(name);
    if (!c) {
        Log::warning("animation of " + gameObject().name() + ": no clip " +
                     (name.empty() ? std::string("(default)") : std::string(name)));
        return false;
    }
    // The pointer refers into the clip list, so subtracting its start gives the index.
    m_current = static_cast<int>(c - clips.data());
    m_time = 0.0f;
    m_playing = true;
    sample();
    return true;
}

void Animation::stop() { m_playing = false; }

bool Animation::isPlaying(std::string_view name) const {
    if (!m_playing) return false;
    return name.empty() || (current() && current()->name == name);
}

// An unknown name changes nothing, and the playing state is left as it was. The fraction is not
// clamped.
void Animation::setNormalizedTime(std::string_view name, float t) {
    const AnimationClip* c = name.empty() ? defaultClipPtr() : find(name);
    if (!c) return;
    m_current = static_cast<int>(c - clips.data());
    m_time = t * c->length;
}

float Animation::normalizedTime() const {
    const AnimationClip* c = current();
    return c && c->length > 0.0f ? m_time / c->length : 0.0f;
}

void Animation::sample() {
    if (const AnimationClip* c = current()) c->apply(transform(), m_time);
}

void Animation::onEnable() {
    if (playOnEnable && !clips.empty()) play();
}

void Animation::onUpdate() {
    const AnimationClip* c = current();
    if (!m_playing || !c) return;
    m_time += world().time().deltaTime() * speed;
    // A clip without length holds its pose at time 0 and keeps counting as playing; this also
    // keeps zero out of fmod.
    if (c->length <= 0.0f) {
        m_time = 0.0f;
    } else if (m_time >= c->length) {
        if (c->loop) {
            // Carries the overshoot into the next round: 2.3 s in a 2 s clip becomes 0.3 s.
            m_time = std::fmod(m_time, c->length);
        } else {
            // Stopping exactly at the end lets the apply below show the final pose.
            m_time = c->length;
            m_playing = false;
        }
    }
    c->apply(transform(), m_time);
}

void Animation::Bind(TypeRegistry& registry) {
    registry.component<Animation>("Animation")
        .field("clips", &Animation::clips)
        .field("defaultClip", &Animation::defaultClip)
        .field("playOnEnable", &Animation::playOnEnable)
        .field("speed", &Animation::speed);
}

}  // namespace engine
