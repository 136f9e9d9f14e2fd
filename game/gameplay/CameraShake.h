#pragma once
// A rotation shake of the camera it sits on, with a white flash: each shake turns the camera about
// its vertical axis by a random amount that dies away, and flashes a sprite from opaque white to
// half-transparent. Shakes asked for while one runs add their amount and duration to it. The
// camera keeps its last rotation when a shake ends.
//
//   shake->ShakeCamera(2.0f, 1.0f);  // 2 degrees more, 1 s longer

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
}

class CameraShake : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::SpriteRenderer> Flash;  // the white flash; hidden between shakes
    bool debugMode = false;                              // shake once before the first frame
    bool smooth = false;                                 // ease towards each frame's target rotation
    float smoothAmount = 5.0f;                           // how fast it eases (per second)

    // State (scene values are the defaults of ShakeIt)
    float shakeAmount = 0.0f;      // degrees of the current shake
    float shakeDuration = 0.0f;    // what is left of it; it ends below 0.01
    float shakePercentage = 0.0f;  // shakeDuration / startDuration
    float startAmount = 0.0f;      // degrees at its start
    float startDuration = 0.0f;    // its length at the start
    bool isRunning = false;        // the shake sequence runs
    float defaultShake = 0.0f;     // shakeAmount as the scene set it
    float defaultDuration = 0.0f;  // shakeDuration as the scene set it
    float cameraXRot = 0.0f;       // the camera's pitch (degrees), kept through every shake

    /// Shakes with the current amount and duration, unless a shake runs (then it takes them as
    /// its new start values).
    void ShakeCamera();
    /// Adds to the amount (degrees) and duration, and shakes; a running shake goes on with the sums.
    void ShakeCamera(float amount, float duration);
    /// A fresh shake of the scene's amount and duration.
    void ShakeIt();

protected:
    void onStart() override;
    void onDisable() override;

private:
    engine::Routine Shake();
    void startShake();
    void hideFlash();
};
