#pragma once
// Fits its rectangle to the screen's safe area (the part not covered by a notch or rounded
// corners): anchors on the safe area's share of the canvas, no offsets. Content placed inside
// stays clear of the notch. Meant for a rectangle directly under the canvas. Refits when the screen
// or the safe area changes.
//
// With `fillScreen`, the other way round: a rectangle whose parent fills the safe area covers
// the whole screen, notch and margins included (a screen's dimming backdrop).

#include "engine/core/Component.h"

namespace engine {

class SafeArea : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    /// Sets the rectangle's anchors from the UI system's safe area.
    void fit();

    bool fillScreen = false;  // cover the whole screen from inside a safe-area rectangle

protected:
    void onEnable() override;
};

}  // namespace engine
