/*
 * Shows the stored sound setting on enable and again at start, and flips it on a tap. The flip and
 * the drawing are in SwitchState, which the settings overlay also uses.
 */
#include "game/screens/SoundButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/SwitchState.h"

void SoundButton::onStart() {
    UpdateSoundButton();
    // Added in code, as Bind offers no operation for a template to name; without a Button on the
    // same object, taps do nothing here.
    if (auto* button = gameObject().getComponent<engine::Button>())
        button->onClick.addListener(this, [this] { ToggleSound(); });
}

void SoundButton::UpdateSoundButton() { SwitchState::ShowSound(img.get(), onSprite, offSprite); }

void SoundButton::ToggleSound() {
    SwitchState::ToggleSound();
    UpdateSoundButton();
}

void SoundButton::Bind(engine::TypeRegistry& registry) {
    registry.component<SoundButton>("SoundButton")
        .field("img", &SoundButton::img)
        .field("onSprite", [](SoundButton& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.onSprite); })
        .field("offSprite",
               [](SoundButton& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.offSprite); });
}
