#pragma once
// An engine subsystem driven by the frame loop (input, tweens, physics, cameras, rendering).
// The World calls each phase on every registered system, in the order of SystemOrder.

#include "engine/core/SystemOrder.h"

namespace engine {

class System {
public:
    virtual ~System() = default;

    /// Start of the frame, before physics: read input.
    virtual void frameStart() {}
    /// Inside each physics step, after the components' step hooks: step tweens, the simulation,
    /// then contact and trigger hooks. `step` is in seconds of game time.
    virtual void physicsStep(float /*step*/) {}
    /// After the every-frame hooks, sequences and delayed calls: frame tweens.
    virtual void frameUpdate() {}
    /// After the after-frame hooks: virtual cameras.
    virtual void lateFrame() {}
    /// Draw the frame.
    virtual void render() {}
    /// After deferred destruction: the frame is over.
    virtual void frameEnd() {}

    /// Its place among the systems within each phase (engine/core/SystemOrder.h).
    virtual SystemOrder order() const = 0;
};

}  // namespace engine
