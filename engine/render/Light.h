#pragma once
// The sun: a directional light shining along its object's forward (+z) axis. The first active
// light of the scene lights every lit material; without one a soft default from above is used.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(TypeRegistry& registry);

    Color color = Color::white();
    float intensity = 1.0f;
};

}  // namespace engine
