/*
 * Turns a camera by a random yaw that fades out while a sprite flashes over the picture. The
 * ShakeCamera calls and ShakeIt set the amount and duration and their start values, then
 * startShake launches the Shake routine unless one is running. That routine reads the shared
 * fields anew in each frame, so a later call changes the running shake instead of starting a
 * second one.
 */
#include "game/gameplay/CameraShake.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenShortcuts.h"

void CameraShake::onStart() {
    if (debugMode) ShakeCamera();
    defaultShake = shakeAmount;
    defaultDuration = shakeDuration;
    // The pitch is read once and reused in each target rotation, so shakes cannot make it drift.
    cameraXRot = transform().eulerAngles().x;
}

void CameraShake::onDisable() {
    // Switching the camera off stops the sequence; the next shake must be able to start again.
    if (isRunning) {
        isRunning = false;
        hideFlash();
    }
}

void CameraShake::ShakeCamera() {
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    startShake();
}

void CameraShake::ShakeCamera(float amount, float duration) {
    shakeAmount += amount;
    shakeDuration += duration;
    startAmount = shakeAmount;
    startDuration = shakeDuration;
    startShake();
}

// Clearing both values first makes the adding overload arrive at exactly the scene's defaults,
// even in the middle of another shake.
void CameraShake::ShakeIt() {
    shakeAmount = 0.0f;
    shakeDuration = 0.0f;
    ShakeCamera(defaultShake, defaultDuration);
}

void CameraShake::startShake() {
    if (isRunning || !isActiveAndEnabled()) return;
    startRoutine(Shake());
}

engine::Routine CameraShake::Shake() {
    isRunning = true;
    if (engine::SpriteRenderer* flash = Flash.get()) {
        flash->gameObject().setActive(true);
        flash->color = engine::Color::white();
        engine::ComponentRef<engine::SpriteRenderer> ref = flash;
        engine::tweenColor([ref] { return ref ? ref->color : engine::Color::white(); },
                           [ref](const engine::Color& c) {
                               if (ref) ref->color = c;
                           },
                           engine::Color::white().withAlpha(0.5f), 0.6f)
            .link(flash)
            .onComplete([ref] {
                if (ref) ref->gameObject().setActive(false);
            });
    }
    // The amount follows the share of the duration that is left: a start of 2 degrees gives 1
    // degree at half.
    while (shakeDuration > 0.01f) {
        const float dt = world().time().deltaTime();
        const float y = (world().random().insideUnitSphere() * shakeAmount).y;
        shakePercentage = startDuration > 0.0f ? shakeDuration / startDuration : 0.0f;
        shakeAmount = startAmount * shakePercentage;
        // An exponential decay, not a countdown in seconds: at 60 frames per second about 9% goes
        // per frame, so a duration of 1 falls below 0.01 after some 48 frames, or 0.8 s. The cap
        // at 1 keeps a long frame from pushing it below zero.
        shakeDuration = shakeDuration + (0.0f - shakeDuration) * std::min(dt * 5.5f, 1.0f);
        const glm::quat target = engine::eulerToQuat(glm::vec3(cameraXRot, y, 0.0f));
        engine::Transform& t = transform();
        if (smooth) {
            // Capped at 1 so that a long frame lands on the target and does not overshoot it.
            const float f = std::min(dt * smoothAmount, 1.0f);
            glm::quat from = t.localRotation();
            // The shorter way round, then normalised: the linear blend of two rotations.
            if (glm::dot(from, target) < 0.0f) from = -from;
            t.setLocalRotation(glm::normalize(from * (1.0f - f) + target * f));
        } else {
            t.setLocalRotation(target);
        }
        co_await engine::nextFrame();
    }
    hideFlash();
    isRunning = false;
}

void CameraShake::hideFlash() {
    if (engine::SpriteRenderer* flash = Flash.get()) flash->gameObject().setActive(false);
}

void CameraShake::Bind(engine::TypeRegistry& registry) {
    // ShakeCamera is overloaded, so the cast is needed to pick the version without arguments.
    registry.component<CameraShake>("CameraShake")
        .field("Flash", &CameraShake::Flash)
        .field("debugMode", &CameraShake::debugMode)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("shakeDuration", &CameraShake::shakeDuration)
        .field("shakePercentage", &CameraShake::shakePercentage)
        .field("startAmount", &CameraShake::startAmount)
        .field("startDuration", &CameraShake::startDuration)
        .field("isRunning", &CameraShake::isRunning)
        .field("smooth", &CameraShake::smooth)
        .field("smoothAmount", &CameraShake::smoothAmount)
        .field("defaultShake", &CameraShake::defaultShake)
        .field("defaultDuration", &CameraShake::defaultDuration)
        .field("cameraXRot", &CameraShake::cameraXRot)
        .operation("ShakeCamera", static_cast<void (CameraShake::*)()>(&CameraShake::ShakeCamera))
        .operation("ShakeIt", &CameraShake::ShakeIt);
}
