#pragma once
// The settings overlay: the sound and vibration switches (stored in the profile at once; sound is
// the master volume, 1 or 0) and the close button.

#include <string>

#include "engine/core/ObjectRef.h"
#include "game/screens/UIScreen.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

class SettingScreen : public UIScreen {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    // Scene-set
    engine::ComponentRef<engine::Animator> VibratorAnim, SoundAnim;  // states "On" and "Off"
    engine::ComponentRef<engine::Image> VibratorImage;
    std::string VibratorOnSprite, VibratorOffSprite;
    engine::ComponentRef<engine::Image> SoundImage;
    std::string SoundOnSprite, SoundOffSprite;

    void OnClickSoundButton();
    void OnClickVibratorButton();
    /// Button sound, then the overlay goes.
    void OnClickClose();
    /// Flips sound between master volume 0 and 1 (any other volume is left alone).
    void ToggleSound();
    /// Applies the stored sound switch to the master volume and the picture.
    void UpdateSoundButton();
    void ToggleVibrator();
    void UpdateVibratorButton();

protected:
    void onEnable() override;
    void onStart() override;
    void onDestroy() override;
};
