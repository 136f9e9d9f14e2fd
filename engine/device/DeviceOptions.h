#pragma once
// What the command line says about the device the game should behave as (all optional).

#include <string>

namespace engine {

struct DeviceOptions {
    std::string platform;     // "desktop", "android", "ios"; empty: the real one
    std::string deviceModel;  // empty: the real one
    int screenWidth = 0;      // pixels; 0: the window's or the default
    int screenHeight = 0;
    std::string country;  // two letters; empty: from the locale environment
};

}  // namespace engine
