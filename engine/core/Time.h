#pragma once
// Frame time, game time and real time. Game time advances by frame time × time scale; real time
// ignores the scale. Physics steps are fixed at 0.02 s of game time.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kPhysicsStep = 0.02f;    // seconds of game time per physics step
    static constexpr float kMaxTimeScale = 100.0f;  // game seconds per real second at most

    /// The time scale a wanted one becomes: NaN and negative values are 0, beyond the maximum is the maximum.
    static constexpr float clampTimeScale(float scale) {
        if (!(scale > 0.0f)) return 0.0f;
        return scale > kMaxTimeScale ? kMaxTimeScale : scale;
    }

    /// Seconds of game time this frame (or the physics step length inside a physics step).
    float deltaTime() const { return m_inPhysicsStep ? kPhysicsStep : m_deltaTime; }
    /// Seconds of real time this frame, unaffected by the time scale.
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    /// Seconds of game time since the start: advanced per frame, and per step inside a physics step.
    double gameTime() const { return m_inPhysicsStep ? m_physicsTime : m_gameTime; }
    /// Seconds of real time since the start. Headless runs advance it by the fixed frame time.
    double realTime() const { return m_realTime; }
    /// Seconds since the start as the wall clock counts them, with no cap on a long frame: the
    /// whole absence of a suspended app counts. Runs on a fixed frame time (headless, replays)
    /// advance it exactly like realTime, so they stay deterministic.
    double wallTime() const { return m_wallTime; }
    /// Game time at the current physics step (advances by 0.02 per step).
    double physicsTime() const { return m_physicsTime; }
    /// Frames begun since the start; the first frame is frame 1.
    std::int64_t frameCount() const { return m_frameCount; }
    bool inPhysicsStep() const { return m_inPhysicsStep; }

    float timeScale() const { return m_timeScale; }
    /// 0 stops physics, game-time waits and game-time tweens; negative values and NaN count as 0,
    /// values above kMaxTimeScale as kMaxTimeScale.
    void setTimeScale(float scale) { m_timeScale = clampTimeScale(scale); }

private:
    friend class World;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_gameTime = 0.0;
    double m_realTime = 0.0;
    double m_wallTime = 0.0;
    double m_physicsTime = 0.0;
    double m_physicsAccumulator = 0.0;
    std::int64_t m_frameCount = 0;
    float m_timeScale = 1.0f;
    bool m_inPhysicsStep = false;
};

}  // namespace engine
