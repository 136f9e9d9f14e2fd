#pragma once
// A stand-alone vibration switch on a button: a tap flips the vibration (no sound, no analytics).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Image;
}

class VibratorButton : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ComponentRef<engine::Image> img;
    std::string onSprite, offSprite;

    void UpdateVibratorButton();
    void ToggleVibrator();

protected:
    void onEnable() override { UpdateVibratorButton(); }
    void onStart() override;
};
