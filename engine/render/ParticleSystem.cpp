/*
 * Runs a particle effect on the CPU: each frame the time step ages and moves the living particles,
 * then emits new ones from timed bursts and a continuous rate. Every emission goes through one
 * function that enforces the particle cap and draws the birth values from the component's own
 * random sequence. The end of emission only sets a flag; the stopped notice goes out later, when
 * the last particle is gone. Colour and size over life are not stored but computed from a
 * particle's age on request.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

// A key that is absent leaves its value in `out` as it was: {"count": 5} read into a fresh burst
// gives 5 particles at time 0.
void readField(const FieldReader& r, ParticleBurst& out) {
    if (!r.isObject()) {
        r.error("expected a burst {\"time\": seconds, \"count\": n}");
        return;
    }
    if (r.has("time")) out.time = r.member("time").floatNumber(out.time);
    if (r.has("count")) out.count = r.member("count").integer(out.count);
}

// A number is taken as the position in the enum (0 Sphere, 1 Hemisphere, 2 Cone, 3 Point), so
// reordering the enum changes what numeric data means. An unknown name is reported and leaves
// `out` unchanged.
void readField(const FieldReader& r, ParticleShape& out) {
    if (r.isNumber()) {
        out = static_cast<ParticleShape>(r.integer());
        return;
    }
    std::string s = r.string();
    if (s == "Sphere") {
        out = ParticleShape::Sphere;
    } else if (s == "Hemisphere") {
        out = ParticleShape::Hemisphere;
    } else if (s == "Cone") {
        out = ParticleShape::Cone;
    } else if (s == "Point") {
        out = ParticleShape::Point;
    } else {
        r.error("unknown particle shape " + s + " (Sphere, Hemisphere, Cone, Point)");
    }
}

void ParticleSystem::play() {
    m_playing = true;
    // A restart cancels a notice still waiting for old particles to die; the new run will raise
    // its own.
    m_stopNoticePending = false;
    m_time = 0.0f;
    m_emitCarry = 0.0f;
    m_nextBurst = 0;
    // simulate() walks the bursts with one index and halts at the first that is not yet due, so
    // they must be in time order. A burst added during a run is only put in its place by the next
    // play().
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Bursts at time 0 leave at once, so an effect played this frame shows this frame.
    simulate(0.0f);
}

void ParticleSystem::stop(bool clearToo) {
    // Only a stop that really ends emission owes a notice; stopping an effect that has already
    // ended doesn't announce it twice.
    if (m_playing) m_stopNoticePending = true;
    m_playing = false;
    if (clearToo) m_particles.clear();
    notifyStoppedIfDead();
}

void ParticleSystem::clear() {
    m_particles.clear();
    notifyStoppedIfDead();
}

// Works on a stopped effect too, still within the cap. Particles emitted while a notice is pending
// delay it until they have died as well.
void ParticleSystem::emit(int count) { spawn(count); }

// Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
// listener.
int ParticleSystem::addStoppedListener(std::function<void()> listener) {
    m_listeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

void ParticleSystem::removeStoppedListener(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

void ParticleSystem::onCreate() {
    // Each effect scatters differently, and the same way in every run: the game's own random
    // sequence is left alone.
    m_random.setSeed(0x5eedu ^ static_cast<std::uint32_t>(id().serial * 2654435761u));
}

void ParticleSystem::onEnable() {
    if (playOnEnable) play();
}

void ParticleSystem::onUpdate() {
    const Time& t = world().time();
    simulate(unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void ParticleSystem::simulate(float seconds) {
    // A NaN or infinite step would never reach the end of a looping run below.
    if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
    // Age and move what flies.
    if (seconds > 0.0f) {
        // Velocity changes before position, so the new speed already counts for this step.
        const float fall = gravity * 9.81f * seconds;
        // The floor at 0 keeps a long step from reversing the flight: drag 2 over 0.1 s keeps 0.8
        // of the speed, over 1 s it keeps none rather than -1 times it.
        const float keep = std::max(0.0f, 1.0f - drag * seconds);
        for (Particle& p : m_particles) {
            p.age += seconds;
            p.velocity.y -= fall;
            p.velocity *= keep;
            p.position += p.velocity * seconds;
        }
        // The dead leave before anything is emitted, which frees their places under the cap for
        // this same step.
        std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }

    if (m_playing) {
        float from = m_time;
        float to = m_time + seconds;
        // Bursts and continuous emission up to the end of the run, then the next run or the end.
        // A long step over a short looping run would go round once per run: after a few rounds
        // only the remainder of the step is simulated (the particle cap is reached long before).
        constexpr int kMaxRounds = 64;
        int rounds = 0;
        for (;;) {
            // Emission is cut at the end of the run, so a burst timed later than `duration` never
            // fires.
            float end = std::min(to, duration);
            while (m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= end) {
                spawn(bursts[m_nextBurst].count);
                ++m_nextBurst;
            }
            if (rate > 0.0f && end > from) {
                // The fraction is carried over, or a low rate would never emit: at 10 per second
                // and steps of 0.016 s each step owes 0.16, the seventh reaches 1.12, one particle
                // leaves and 0.12 stays owed.
                m_emitCarry += rate * (end - from);
                // More than the cap at once is the cap (and keeps the cast to int defined).
                int n = maxParticles;
                if (m_emitCarry < static_cast<float>(maxParticles)) {
                    n = static_cast<int>(m_emitCarry);
                    m_emitCarry -= static_cast<float>(n);
                } else {
                    m_emitCarry = 0.0f;
                }
                spawn(n);
            }
            // A run without length must leave here, since subtracting a `duration` of 0 below
            // would never bring `to` down. A step that lands exactly on the end goes on, so a
            // looping effect fires its bursts at time 0 in the same step.
            if (to < duration || duration <= 0.0f) {
                m_time = to;
                break;
            }
            if (!looping) {
                m_time = duration;
                m_playing = false;
                m_stopNoticePending = true;
                break;
            }
            // The next run begins at 0 with what is left of the step: with a duration of 1, a time
            // of 0.9 and a step of 0.3, `to` falls from 1.2 to 0.2.
            from = 0.0f;
            to -= duration;
            if (++rounds >= kMaxRounds) to = std::fmod(to, duration);
            m_nextBurst = 0;
        }
    }
    // Needed while not playing as well: this is where the death of the last particle in flight is
    // noticed.
    notifyStoppedIfDead();
}

void ParticleSystem::spawn(int count) {
    // The cap counts living particles, so a request may be met in part or not at all. A full
    // system or a negative count ends at the next line.
    count = std::min(count, maxParticles - static_cast<int>(m_particles.size()));
    if (count <= 0) return;
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    // Particles have a single size, so an uneven scale is averaged: (1, 2, 3) counts as 2.
    const float s = (std::abs(scale.x) + std::abs(scale.y) + std::abs(scale.z)) / 3.0f;
    const glm::quat rot = t.rotation();
    const glm::vec3 origin = t.position();
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 dir;
        glm::vec3 offset(0.0f);
        switch (shape) {
            case ParticleShape::Point:
            case ParticleShape::Sphere:
            case ParticleShape::Hemisphere: {
                glm::vec3 v = m_random.insideUnitSphere();
                // A vector this close to zero has no usable direction, and normalising it could
                // give NaN.
                if (glm::dot(v, v) < 1e-8f) v = kUp;
                if (shape == ParticleShape::Hemisphere) v.y = std::abs(v.y);
                dir = glm::normalize(v);
                if (shape != ParticleShape::Point) offset = v * shapeRadius;
                break;
            }
            case ParticleShape::Cone: {
                float a = m_random.range(0.0f, 6.2831853f);
                // The square root spreads the starts evenly over the disc. Without it they would
                // crowd the centre: half the radius encloses a quarter of the area, and a draw of
                // 0.25 gives just that 0.5.
                float r = std::sqrt(m_random.value());
                glm::vec3 disc(std::cos(a) * r, 0.0f, std::sin(a) * r);
                offset = disc * shapeRadius;
                // The lean grows with the distance from the axis: straight up at the centre, the
                // full `coneAngle` at the rim. The clamp stays below 90 degrees, where the tangent
                // runs off to infinity.
                float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
                dir = glm::normalize(kUp + disc * spread);
                break;
            }
        }
        p.velocity = rot * dir * m_random.range(speed.x, speed.y) * s;
        p.position = rot * (offset * s);
        if (worldSpace) p.position += origin;
        if (!worldSpace) p.velocity = dir * m_random.range(speed.x, speed.y);
        // The minimum keeps the division by `lifetime` in colorOf() and sizeOf() defined.
        p.lifetime = std::max(m_random.range(lifetime.x, lifetime.y), 0.001f);
        p.size = m_random.range(size.x, size.y) * s;
        p.color = lerp(startColor, startColor2, m_random.value());
        p.rotation = randomRotation ? m_random.range(0.0f, 360.0f) : 0.0f;
        m_particles.push_back(p);
    }
}

// With the default life colours a particle keeps its hue and fades out: at half its life the alpha
// is half the birth value.
Color ParticleSystem::colorOf(const Particle& p) const {
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    Color life = lerp(lifeColorStart, lifeColorEnd, k);
    return {p.color.r * life.r, p.color.g * life.g, p.color.b * life.b, p.color.a * life.a};
}

// A particle born at 0.2 with life sizes 1 to 0.5 measures 0.2 * 0.75 = 0.15 halfway through.
float ParticleSystem::sizeOf(const Particle& p) const {
    float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * (lifeSizeStart + (lifeSizeEnd - lifeSizeStart) * k);
}

void ParticleSystem::notifyStoppedIfDead() {
    if (!m_stopNoticePending || m_playing || !m_particles.empty()) return;
    // Cleared before the listeners run, so one that calls stop() or clear() does not set off the
    // same notice again.
    m_stopNoticePending = false;
    // Copied: a listener may remove itself or others.
    auto listeners = m_listeners;
    for (auto& [id, fn] : listeners) {
        // One failing listener must not keep the others, or the message to the object, from being
        // reached.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::error(std::string("particles stopped listener failed: ") + e.what());
        }
    }
    gameObject().sendMessage("OnParticlesStopped");
}

void ParticleSystem::Bind(TypeRegistry& registry) {
    registry.component<ParticleSystem>("ParticleSystem")
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("unscaledTime", &ParticleSystem::unscaledTime)
        .field("rate", &ParticleSystem::rate)
        .field("bursts", &ParticleSystem::bursts)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("size", &ParticleSystem::size)
        .field("startColor", &ParticleSystem::startColor)
        .field("startColor2", &ParticleSystem::startColor2)
        .field("randomRotation", &ParticleSystem::randomRotation)
        .field("lifeColorStart", &ParticleSystem::lifeColorStart)
        .field("lifeColorEnd", &ParticleSystem::lifeColorEnd)
        .field("lifeSizeStart", &ParticleSystem::lifeSizeStart)
        .field("lifeSizeEnd", &ParticleSystem::lifeSizeEnd)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .operation("Play", &ParticleSystem::play)
        .operation("Clear", &ParticleSystem::clear);
}

}  // namespace engine
