#pragma once
// A particle effect: bursts and continuous emission of small camera-facing spots that live for a
// while, fly with a speed, fall with gravity and change size and colour over their life. The
// object's ParticleRenderer draws them. Simulated in game time (or real time) every frame, the
// same headless and in a window.
//
// A run of the effect lasts `duration` seconds (again and again when looping). stop() ends
// emission; particles in flight live out their lives. Once an effect is stopped and its last
// particle has died, the stopped listeners run and the object receives the message
// "OnParticlesStopped" (any component may register that operation).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Random.h"

namespace engine {

/// `count` particles at once, `time` seconds into each run of the effect.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};
/// {"time": 0, "count": 30}
void readField(const FieldReader& r, ParticleBurst& out);

/// Where new particles start and which way they fly.
enum class ParticleShape {
    Sphere,      // anywhere in a ball of `shapeRadius`, outwards
    Hemisphere,  // the upper half of that ball, outwards and up
    Cone,        // from a disc of `shapeRadius`, within `coneAngle` of the object's up axis
    Point,       // from the centre, in every direction
};
/// "Sphere", "Hemisphere", "Cone" or "Point".
void readField(const FieldReader& r, ParticleShape& out);

class ParticleSystem : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    struct Particle {
        glm::vec3 position{0.0f};  // world space (or the object's space when !worldSpace)
        glm::vec3 velocity{0.0f};  // units per second
        float age = 0.0f;          // seconds
        float lifetime = 1.0f;     // seconds
        float size = 1.0f;         // world units at birth
        Color color;               // at birth
        float rotation = 0.0f;     // degrees, in the screen plane
    };

    // Timing
    float duration = 1.0f;  // seconds of one run
    bool looping = false;
    bool playOnEnable = true;   // starts playing when the object becomes active
    bool unscaledTime = false;  // advance in real time, through pauses

    // Emission
    float rate = 0.0f;  // particles per second, continuous
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;

    // Each particle at birth, drawn between the two values
    glm::vec2 lifetime{1.0f, 1.0f};  // seconds
    glm::vec2 speed{3.0f, 5.0f};     // world units per second
    glm::vec2 size{0.2f, 0.3f};      // world units
    Color startColor = Color::white();
    Color startColor2 = Color::white();  // colours are drawn between startColor and this
    bool randomRotation = true;

    // Over each particle's life (multiplying its birth values)
    Color lifeColorStart = Color::white();
    Color lifeColorEnd = Color::white().withAlpha(0.0f);
    float lifeSizeStart = 1.0f;
    float lifeSizeEnd = 1.0f;

    // Motion
    float gravity = 0.0f;    // multiplies the world's gravity (9.81 down)
    float drag = 0.0f;       // fraction of speed lost per second
    bool worldSpace = true;  // particles stay where they were born when the object moves

    // Shape
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.2f;  // world units
    float coneAngle = 25.0f;   // degrees

    // Control
    /// Starts a run from its beginning (and keeps particles already flying).
    void play();
    /// Ends emission; with `clear` the particles vanish too.
    void stop(bool clear = false);
    /// Removes every particle now.
    void clear();
    /// Emits `count` particles now, whatever the state.
    void emit(int count);
    /// Emitting: played and not yet stopped or at the end of a non-looping run.
    bool isPlaying() const { return m_playing; }
    /// Playing, or particles still alive.
    bool isAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    /// Seconds into the current run.
    float time() const { return m_time; }
    /// Advances the effect by `seconds` (the every-frame hook calls it with the frame time).
    void simulate(float seconds);

    // The stopped notice
    int addStoppedListener(std::function<void()> listener);
    void removeStoppedListener(int id);

    // Drawing
    const std::vector<Particle>& particles() const { return m_particles; }
    /// A particle's colour and size at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

protected:
    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

private:
    void spawn(int count);
    void notifyStoppedIfDead();

    std::vector<Particle> m_particles;
    std::vector<std::pair<int, std::function<void()>>> m_listeners;
    int m_nextListener = 1;
    Random m_random{0x5eed};
    bool m_playing = false;
    bool m_stopNoticePending = false;  // stopped, waiting for the last particle to die
    float m_time = 0.0f;
    float m_emitCarry = 0.0f;  // fractional particles owed by the continuous rate
    size_t m_nextBurst = 0;
};

}  // namespace engine
