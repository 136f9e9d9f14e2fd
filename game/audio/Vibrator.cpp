/*
 * Checks the player's switch, except in DeviceVibrate, then passes the request to the haptics
 * bridge or the device. The medium and light levels share the bridge's single gate, so one of them
 * can silence the next; the other routes neither read nor close it.
 */
#include "game/audio/Vibrator.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "game/audio/VibratorAndroid.h"
#include "game/profile/Game.h"

bool Vibrator::switchOn() { return GGame::Game::User().VibratorEnable.Value(); }

void Vibrator::VibratorMedium() {
    if (!switchOn()) return;
    VibratorAndroid* bridge = VibratorAndroid::Instance();
    if (!bridge) {
        engine::Log::warning("Vibrator: no haptics bridge object in the scene");
        return;
    }
    // PlayLightShake does not test the gate itself, so it is asked here.
    if (bridge->IsGateOpen()) bridge->PlayLightShake();
}

void Vibrator::VibratorLight() { VibratorMedium(); }

void Vibrator::ImpactLight() { VibratorMedium(); }

void Vibrator::VibratorDraw() {
    if (!switchOn()) return;
    VibratorAndroid* bridge = VibratorAndroid::Instance();
    if (!bridge) {
        engine::Log::warning("Vibrator: no haptics bridge object in the scene");
        return;
    }
    bridge->Vibrator(5, 25);
}

void Vibrator::Vibrate() {
    if (switchOn()) DeviceVibrate();
}

void Vibrator::DeviceVibrate() {
    // Without a current world there is no device to find; both cases end in the warning.
    engine::World* world = engine::World::currentOrNull();
    engine::Device* device = world ? world->findSystem<engine::Device>() : nullptr;
    if (!device) {
        engine::Log::warning("Vibrator: no device to vibrate");
        return;
    }
    device->vibrate();
    engine::Trace::write(engine::TraceRecord("vibrate").add("how", "default"));
}
