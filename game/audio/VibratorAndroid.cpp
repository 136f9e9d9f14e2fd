/*
 * Sends vibrations to the Android plug-in and limits how often light shakes run. PlayLightShake
 * and Vibrator both go through sendToPlugin, but only PlayLightShake works the gate flag: it
 * clears it, and the delayed InvokeTime sets it again. Callers who want the limit test the gate
 * first, as ShowLightShake does.
 */
#include "game/audio/VibratorAndroid.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"

namespace {

engine::Device* device() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->findSystem<engine::Device>() : nullptr;
}

}  // namespace

void VibratorAndroid::onCreate() {
    if (Instance() && Instance() != this) {
        // The early return leaves s_instance with the first object, and the check in onDestroy
        // keeps the duplicate's end from clearing it.
        world().destroy(&gameObject());
        return;
    }
    world().surviveSceneLoads(&gameObject());
    s_instance = this;
}

void VibratorAndroid::onDestroy() {
    if (s_instance.get() == this) s_instance.reset();
}

void VibratorAndroid::PlayLightShake() {
    m_isVibratoring = false;
    engine::Device* d = device();
    if (d && d->isAndroid() && sendToPlugin(kLightTime, kLightAmplitude)) {
        engine::Trace::write(engine::TraceRecord("vibrate").add("how", "light"));
    }
    // Scheduled even when nothing was sent, otherwise the gate would stay shut. With the delay at
    // 0.15, a shake at 1.00 s of game time reopens it at 1.15 s. The text is the operation name
    // registered in Bind.
    invoke("InvokeTime", vibratorTimeDelay);
}

void VibratorAndroid::InvokeTime() { m_isVibratoring = true; }

void VibratorAndroid::ShowLightShake() {
    if (m_isVibratoring) PlayLightShake();
}

void VibratorAndroid::Vibrator(std::int64_t time, std::int64_t amplitude) {
    engine::Device* d = device();
    if (!d || !d->isAndroid()) return;
    if (sendToPlugin(time, amplitude)) engine::Trace::write(engine::TraceRecord("vibrate").add("how", "draw"));
}

bool VibratorAndroid::sendToPlugin(std::int64_t time, std::int64_t amplitude) {
    engine::Device* d = device();
    if (!d) {
        engine::Log::warning("VibratorAndroid: no device to vibrate");
        return false;
    }
    // Nothing is kept between shakes: the plug-in object is asked for anew and let go at once.
    engine::AndroidBridge& bridge = d->bridge();
    // The plug-in is the game's: the bridge learns its class name from here.
    bridge.setHapticsPluginClass(kPluginClass);
    engine::BridgeValue answer = bridge.callStatic(kPluginClass, "GetInstance", {gameObject().name()});
    const auto* plugin = std::get_if<engine::BridgeObject>(&answer);
    // An answer that holds no object, or a null one, means no vibration was sent.
    if (!plugin || plugin->isNull()) return false;
    bridge.call(*plugin, "SetVibrator", {std::vector<std::int64_t>{time, amplitude}, -1});
    // The plugin pointer leads into answer, which therefore has to outlive both calls.
    bridge.release(*plugin);
    return true;
}

void VibratorAndroid::Bind(engine::TypeRegistry& registry) {
    registry.component<VibratorAndroid>("VibratorAndroid")
        .field("vibratorTimeDelay", &VibratorAndroid::vibratorTimeDelay)
        .operation("InvokeTime", &VibratorAndroid::InvokeTime)
        .operation("PlayLightShake", &VibratorAndroid::PlayLightShake)
        .operation("ShowLightShake", &VibratorAndroid::ShowLightShake);
}
