#pragma once
// A billboard: every frame the object takes the rotation of a camera, the main camera unless the
// scene names one (the first frame picks it and keeps it).

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Camera;
}

class AlignToView : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ComponentRef<engine::Camera> AlignToCamera;  // scene-set, or picked on the first frame

protected:
    void onUpdate() override;
};
