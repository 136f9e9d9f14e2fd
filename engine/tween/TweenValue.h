#pragma once
// What a tween moves: it reads its start value when the tween starts and writes the value for
// an eased fraction of the way (0 = start value, 1 = end value; Back and Elastic eases go beyond).

namespace engine {

class TweenValue {
public:
    virtual ~TweenValue() = default;
    /// Reads the start value; runs once, when the tween starts (after its delay).
    virtual void begin() = 0;
    /// Writes the value at `fraction` of the way from the start value to the end value.
    virtual void apply(float fraction) = 0;
};

}  // namespace engine
