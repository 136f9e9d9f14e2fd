/*
 * Shows the stored vibration switch and flips it on a tap. The profile holds the only copy of the
 * state, so each redraw reads it afresh, and onEnable picks up a change made elsewhere while this
 * button was off.
 */
#include "game/screens/VibratorButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/profile/Game.h"
#include "game/screens/SwitchState.h"

void VibratorButton::onStart() {
    UpdateVibratorButton();
    // Without a Button on the same object the picture still shows, but taps do nothing.
    if (auto* button = gameObject().getComponent<engine::Button>())
        button->onClick.addListener(this, [this] { ToggleVibrator(); });
}

void VibratorButton::UpdateVibratorButton() { SwitchState::ShowVibrator(img.get(), onSprite, offSprite); }

void VibratorButton::ToggleVibrator() {
    User& user = GGame::Game::User();
    user.VibratorEnable.SetValue(!user.VibratorEnable.Value());
    // Redrawn after the store, because the picture is chosen from the stored value.
    UpdateVibratorButton();
}

void VibratorButton::Bind(engine::TypeRegistry& registry) {
    registry.component<VibratorButton>("VibratorButton")
        .field("img", &VibratorButton::img)
        .field("onSprite",
               [](VibratorButton& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.onSprite); })
        .field("offSprite",
               [](VibratorButton& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.offSprite); });
}
