#pragma once
// Keeps a decoration on another object without being its child: every frame, while following, it
// takes the place of `Offset` in the target's local space and the target's rotation turned by
// `Rotate`. Unlike a child it ignores the target's scale and can be switched off.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class TransformBind : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ObjectRef Target;  // the object followed
    glm::vec3 Offset{0.0f};    // in the target's local space (its units, scale included)
    glm::vec3 Rotate{0.0f};    // Euler degrees after the target's rotation
    bool m_follow = false;     // following now

    void SetFollow(bool b) { m_follow = b; }

protected:
    void onUpdate() override;
};
