#pragma once
// The device the game runs on, or the one it simulates: platform kind, model text, screen and
// safe area, the locale's language and country, the default vibration, the Android bridge.
// The program makes one from its command line and adds it to the World as a system, so game
// code finds it with World::current().findSystem<engine::Device>().

#include <string>

#include "engine/core/System.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/ControllerRumble.h"
#include "engine/device/DeviceOptions.h"
#include "engine/device/Platform.h"

namespace engine {

/// A rectangle of the screen in pixels, origin at the bottom-left corner, y up.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class Device final : public System {
public:
    /// How long the device's default vibration lasts, in milliseconds.
    static constexpr int kDefaultVibrationMs = 400;

    /// Builds the device from the command line's options. Empty options take the real platform
    /// and model, the platform's usual screen and the country of the environment's locale; an
    /// option that makes no sense is logged and ignored.
    explicit Device(const DeviceOptions& options = {});
    /// Runs no phase; registered so that game code finds it with World::findSystem.
    SystemOrder order() const override { return SystemOrder::Device; }

    // Platform
    Platform platform() const { return m_platform; }
    bool isAndroid() const { return m_platform == Platform::Android; }
    bool isIos() const { return m_platform == Platform::Ios; }
    /// The device model text ("iPhone10,3", "Google Pixel 4", the desktop's product name).
    const std::string& model() const { return m_model; }

    // Screen
    /// Screen size in pixels.
    int screenWidth() const { return m_screenWidth; }
    int screenHeight() const { return m_screenHeight; }
    /// The part of the screen clear of notches and the home indicator, in pixels.
    const ScreenRect& safeArea() const { return m_safeArea; }
    /// The window or the options give the real screen size; the safe area follows.
    void setScreenSize(int width, int height);

    // Locale
    /// Two upper-case letters ("TR"), or empty when the locale names no country.
    const std::string& country() const { return m_country; }
    /// Lower-case language code ("tr"); "en" when the locale names none.
    const std::string& language() const { return m_language; }

    // Vibration
    /// The device's plain default vibration: traced as {"kind":"vibration","source":"default"}
    /// and played through a game controller's rumble when one is connected.
    void vibrate();
    /// One short vibration of `milliseconds` at `amplitude` (1..255), as the haptics plug-in
    /// plays it.
    void vibrate(int milliseconds, int amplitude);

    AndroidBridge& bridge() { return m_bridge; }

    /// The screen a platform is given when nothing says otherwise, in pixels.
    static void defaultScreen(Platform platform, int& width, int& height);
    /// The safe area of a screen of that size on that platform.
    static ScreenRect safeAreaFor(Platform platform, int width, int height);

private:
    Platform m_platform = Platform::Desktop;
    std::string m_model;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    ScreenRect m_safeArea;
    std::string m_country;
    std::string m_language;
    ControllerRumble m_rumble;
    AndroidBridge m_bridge{*this};
};

}  // namespace engine
