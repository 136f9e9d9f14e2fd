#pragma once
// Removes its scene object `delay` seconds of game time after its first frame.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class AutoDestroy : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    float delay = 0.3f;  // seconds, scene-set

protected:
    void onStart() override;

private:
    engine::Routine DestroyLater();
};
