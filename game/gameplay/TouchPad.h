#pragma once
// The touch surface of the run: a rectangle under every control that takes the presses no control
// took and hands each press, release and drag to the game controller, while one is live. The
// screen manager switches it on and off with the screens.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaycastTarget.h"

class TouchPad : public engine::Component, public engine::PointerHandler, public engine::RaycastTarget {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    bool takesPointer() const override { return isActiveAndEnabled(); }
    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    void onDrag(const engine::PointerEvent& event) override;
};
