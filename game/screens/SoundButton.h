#pragma once
// A stand-alone sound switch on a button: a tap flips the sound (no button sound, no analytics).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Image;
}

class SoundButton : public engine::Component {
public:
    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    engine::ComponentRef<engine::Image> img;
    std::string onSprite, offSprite;

    void UpdateSoundButton();
    void ToggleSound();

protected:
    void onEnable() override { UpdateSoundButton(); }
    void onStart() override;
};
