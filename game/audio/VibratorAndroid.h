#pragma once
// The haptics bridge object: plays the light shake through the maker's Android plug-in
// (kPluginClass: static "GetInstance"(object name), then
// "SetVibrator"(long[]{time ms, amplitude}, -1)) and keeps the gate that drops light shakes
// coming faster than one per vibratorTimeDelay seconds of game time. One per process: kept
// across scene loads; a second copy destroys its object at once. A vibration that reaches the
// device is traced as {"kind":"vibrate","how":"light"|"draw"}.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

class VibratorAndroid : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// The class of the maker's haptics plug-in, handed to the Android bridge.
    static constexpr const char* kPluginClass = "com.vem.game.mylibrary.Test2Unity";
    /// The light shake's time (ms) and amplitude (1..255).
    static constexpr std::int64_t kLightTime = 15;
    static constexpr std::int64_t kLightAmplitude = 30;

    /// The live bridge object, or nullptr.
    static VibratorAndroid* Instance() { return s_instance.get(); }

    /// Seconds of game time the gate stays closed after a light shake.
    float vibratorTimeDelay = 0.15f;

    /// Whether a light shake may start now.
    bool IsGateOpen() const { return m_isVibratoring; }

    /// Closes the gate, sends the light shake on Android (nothing elsewhere) and reopens the gate
    /// vibratorTimeDelay seconds of game time later.
    void PlayLightShake();
    /// Opens the gate (the delayed call of PlayLightShake).
    void InvokeTime();
    /// A light shake when the gate is open; the vibration switch is not asked.
    void ShowLightShake();
    /// One vibration of `time` ms at `amplitude` through the plug-in; no gate. Off Android it
    /// sends nothing (the plug-in exists only there).
    void Vibrator(std::int64_t time, std::int64_t amplitude);

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    /// Asks the plug-in for one vibration; true when it reached the device.
    bool sendToPlugin(std::int64_t time, std::int64_t amplitude);

    static inline engine::ComponentRef<VibratorAndroid> s_instance;
    bool m_isVibratoring = true;  // the gate
};
