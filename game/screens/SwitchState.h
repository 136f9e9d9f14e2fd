#pragma once
// The sound and vibration switches as the settings overlay and the stand-alone switch buttons
// share them: the profile's switch, the master volume, and the switch's picture.

#include <string>

namespace engine {
class Image;
}

class SwitchState {
public:
    /// Master volume 0 → 1 and the switch on; 1 → 0 and off; any other volume changes nothing.
    static void ToggleSound();
    /// Applies the stored sound switch to the master volume (1 or 0) and shows its picture.
    static void ShowSound(engine::Image* image, const std::string& onSprite, const std::string& offSprite);
    /// Shows the vibration switch's picture.
    static void ShowVibrator(engine::Image* image, const std::string& onSprite, const std::string& offSprite);
};
