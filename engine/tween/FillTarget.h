#pragma once
// Something with a fill amount that tweens can change: a UI image that shows a part of itself
// (a countdown ring, a progress bar). A component that implements it can be filled with tweenFill.

namespace engine {

class FillTarget {
public:
    virtual ~FillTarget() = default;
    /// The part shown, 0 (nothing) to 1 (all).
    virtual float fillAmount() const = 0;
    virtual void setFillAmount(float amount) = 0;
};

}  // namespace engine
