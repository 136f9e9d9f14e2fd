#pragma once
// A bridge of two bars: keeps the bars `Width` apart, centred on the bridge.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class TwinBarBridge : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ObjectRef left;   // the left bar
    engine::ObjectRef right;  // the right bar
    float Width = 4.6f;       // u between the two bars' centres; never below 0

    /// Clamps Width to 0 or more and puts the bars at local x −Width/2 and +Width/2.
    void ResetWidth();

protected:
    void onStart() override { ResetWidth(); }
};
