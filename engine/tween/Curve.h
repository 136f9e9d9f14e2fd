#pragma once
// A keyframed curve: keys of (time, value, in-tangent, out-tangent), cubic Hermite between two
// neighbouring keys, and the first or last key's value outside them. Tuning assets hold curves
// as lookups (the camera target's x from the ball's x) and as eases of tweens, where the curve is
// evaluated at the tween's progress from 0 to 1.

#include <vector>

namespace engine {

class FieldReader;

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per unit of time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key

    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit Curve(std::vector<Keyframe> keys);
    /// The straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);

    /// The value at `time`: Hermite between keys, clamped to the end keys outside them; 0 when the
    /// curve has no keys. A segment with an infinite tangent at either end is a step.
    float evaluate(float time) const;
    float operator()(float time) const { return evaluate(time); }

    // Keys
    const std::vector<Keyframe>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }
    /// Adds a key at its place in time order.
    void addKey(const Keyframe& key);
    /// Time of the first and last key (0 for an empty curve).
    float startTime() const;
    float endTime() const;

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> m_keys;
};

/// Template field: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]} or
/// the plain array of keys. Missing key members are 0; a tangent of "Infinity" (or "-Infinity")
/// makes a step; malformed keys are logged and skipped.
void readField(const FieldReader& r, Curve& out);

}  // namespace engine
