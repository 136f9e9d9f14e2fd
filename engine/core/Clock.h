#pragma once
// Where a frame's real time comes from: the wall clock in a window, a fixed step headless.

#include <chrono>
#include <optional>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    /// Real seconds that the frame about to run covers.
    virtual double nextFrameSeconds() = 0;
    /// The wall seconds that the last nextFrameSeconds() really measured, before any cap; nothing
    /// for clocks that do not read the wall (their frame seconds are all there is).
    virtual std::optional<double> lastWallSeconds() const { return std::nullopt; }
};

/// Every frame lasts exactly the same: headless runs are deterministic.
class FixedClock final : public Clock {
public:
    explicit FixedClock(double frameSeconds = 1.0 / 60.0) : m_frameSeconds(frameSeconds) {}
    double nextFrameSeconds() override { return m_frameSeconds; }
    double frameSeconds() const { return m_frameSeconds; }

private:
    double m_frameSeconds;
};

/// Measures the wall clock between frames; a long stall (a debugger, a dragged window) counts
/// as at most `maxFrameSeconds`, so physics does not try to catch up for ever.
class RealClock final : public Clock {
public:
    explicit RealClock(double maxFrameSeconds = 0.25) : m_max(maxFrameSeconds) {}
    double nextFrameSeconds() override {
        auto now = std::chrono::steady_clock::now();
        if (!m_started) {
            m_started = true;
            m_last = now;
            m_lastWall = 1.0 / 60.0;
            return 1.0 / 60.0;
        }
        double dt = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        m_lastWall = dt;
        return dt > m_max ? m_max : dt;
    }
    std::optional<double> lastWallSeconds() const override { return m_lastWall; }

private:
    double m_max;
    bool m_started = false;
    std::chrono::steady_clock::time_point m_last;
    double m_lastWall = 0.0;
};

}  // namespace engine
