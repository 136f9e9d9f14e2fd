#pragma once
// Gravity of its own for one rigid body (a road piece that falls slower or faster than the
// rest): the engine's gravity is switched off for the body and this acceleration takes its place.

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Rigidbody;
}

class CustomGravity : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ComponentRef<engine::Rigidbody> Rigidbody;  // the body it pulls
    float gravityScale = 1.0f;                          // multiplies globalGravity
    float globalGravity = -9.81f;                       // u/s², along y

protected:
    void onStart() override;
    void onPhysicsStep() override;
};
