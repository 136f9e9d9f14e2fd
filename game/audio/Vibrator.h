#pragma once
// The game's vibration levels. Each asks the player's vibration switch (User.VibratorEnable) at
// the moment of the request and hands the work to the haptics bridge object (VibratorAndroid),
// or to the device's default vibration.
//
//   Vibrator::VibratorMedium();  // a merge, a split, the goal run, a won run

class Vibrator {
public:
    /// The light shake, when the switch is on and the bridge's gate is open; otherwise nothing.
    static void VibratorMedium();
    /// The same as VibratorMedium.
    static void VibratorLight();
    /// The same as VibratorMedium.
    static void ImpactLight();
    /// A 5 ms vibration at amplitude 25 through the bridge, when the switch is on; no gate.
    static void VibratorDraw();
    /// The device's default vibration, when the switch is on.
    static void Vibrate();
    /// Nothing (kept for callers that name the level).
    static void VibratorHeavy() {}
    static void VibrateDefault() {}

    /// The device's default vibration asked of the platform directly: not gated by the switch.
    /// The lost run's shake. Traced as {"kind":"vibrate","how":"default"}.
    static void DeviceVibrate();

private:
    static bool switchOn();
};
