#pragma once
// A scene's fog colour kept on an object; Apply puts it on the scene's render settings.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

class Env : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The fog colour this object stands for (opaque white by default).
    engine::Color FogColor = engine::Color::white();

    /// Sets the scene's fog colour to FogColor (logged when the scene has no render settings).
    void Apply();
};
