#pragma once
// A component that wants pointer events. The UI system hands each press to the topmost raycast
// target under the finger and then to the nearest pointer handler on that object or its parents;
// release, drag and tap of that finger go to the same handler. A target without any handler above
// it swallows the press (an input blocker).

#include "engine/input/PointerEvent.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The finger went down over the element.
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    /// The finger that went down over the element was lifted (anywhere).
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    /// The finger that went down over the element moves, once beyond the tap distance.
    virtual void onDrag(const PointerEvent& /*event*/) {}
    /// A tap: down and up over the element without moving beyond the tap distance.
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
};

}  // namespace engine
