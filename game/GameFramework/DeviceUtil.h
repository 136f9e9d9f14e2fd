#pragma once
// The notch-screen test: phones whose screens need the safe-area layout adjustment.

#include <string_view>

class DeviceUtil {
public:
    /// The running device (model text and screen in pixels) is a notch phone; see the overload.
    static bool IsIphoneXDevice();
    /// The model text starts with "iPhone10" or "iPhone11" (case as written), or the screen is
    /// 2436 × 1125, 1125 × 2436, 720 × 1560 or 1560 × 720 pixels (width × height).
    static bool IsIphoneXDevice(std::string_view model, int screenWidth, int screenHeight);
};
