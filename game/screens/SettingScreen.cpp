/*
 * Connects the two switches of the settings overlay to the profile, the pictures and the
 * animators. Enabling the screen shows the stored values; a click then plays the button sound,
 * flips the value, redraws the picture, reports to analytics and animates the switch. Starting and
 * destroying the screen tell the game controller that settings opened and closed.
 */
#include "game/screens/SettingScreen.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/analytics/GAWrapper.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/GamePlay.h"
#include "game/profile/Game.h"
#include "game/screens/SwitchState.h"

void SettingScreen::onEnable() {
    UIScreen::onEnable();
    UpdateVibratorButton();
    UpdateSoundButton();
    User& user = GGame::Game::User();
    // Plays the state for the stored value directly, with 1.0 as the last argument where a click
    // passes 0.0.
    if (engine::Animator* a = VibratorAnim.get()) a->play(user.VibratorEnable.Value() ? "On" : "Off", 0, 1.0f);
    if (engine::Animator* a = SoundAnim.get()) a->play(user.SoundEnable.Value() ? "On" : "Off", 0, 1.0f);
}

void SettingScreen::onStart() {
    if (GamePlay* play = GamePlay::Instance()) play->OnOpenSettingScreen();
}

void SettingScreen::onDestroy() {
    // The scale becomes 1 whatever it was before, and this happens before the controller hears of
    // the closing.
    world().time().setTimeScale(1.0f);
    if (GamePlay* play = GamePlay::Instance()) play->OnCloseSettingScreen();
}

namespace {

// Leaves a state that is already playing alone, so a click that did not change the switch does not
// restart its animation.
void playSwitch(const engine::ComponentRef<engine::Animator>& ref, bool on) {
    engine::Animator* a = ref.get();
    if (!a) return;
    const char* state = on ? "On" : "Off";
    if (!a->isPlaying(state)) a->play(state, 0, 0.0f);
}

void buttonSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
}

}  // namespace

// The sound is requested before the toggle, while the old setting still applies. The animation
// reads the stored value after the toggle, so it follows the result and not an assumed flip.
void SettingScreen::OnClickSoundButton() {
    buttonSound();
    ToggleSound();
    playSwitch(SoundAnim, GGame::Game::User().SoundEnable.Value());
}

void SettingScreen::OnClickVibratorButton() {
    buttonSound();
    ToggleVibrator();
    playSwitch(VibratorAnim, GGame::Game::User().VibratorEnable.Value());
}

void SettingScreen::OnClickClose() {
    buttonSound();
    // Destroying the object leads to onDestroy, which resets the time scale and informs the
    // controller, so neither is done here.
    world().destroy(&gameObject());
}

void SettingScreen::ToggleSound() {
    SwitchState::ToggleSound();
    UpdateSoundButton();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->DE_Sound();
}

void SettingScreen::UpdateSoundButton() { SwitchState::ShowSound(SoundImage.get(), SoundOnSprite, SoundOffSprite); }

void SettingScreen::ToggleVibrator() {
    User& user = GGame::Game::User();
    // Stored first, because the picture update and the caller's animation both follow the new
    // value.
    user.VibratorEnable.SetValue(!user.VibratorEnable.Value());
    UpdateVibratorButton();
    if (GAWrapper* ga = GAWrapper::Instance()) ga->DE_Vibrate();
}

void SettingScreen::UpdateVibratorButton() {
    SwitchState::ShowVibrator(VibratorImage.get(), VibratorOnSprite, VibratorOffSprite);
}

// Only the click handlers are bound as operations. The Toggle methods cannot be named from a
// template through this binding; called directly they skip the button sound and the switch
// animation. The sprite fields go through a reader because they hold names, not object references.
void SettingScreen::Bind(engine::TypeRegistry& registry) {
    registry.component<SettingScreen>("SettingScreen")
        .field("VibratorAnim", &SettingScreen::VibratorAnim)
        .field("SoundAnim", &SettingScreen::SoundAnim)
        .field("VibratorImage", &SettingScreen::VibratorImage)
        .field("VibratorOnSprite",
               [](SettingScreen& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.VibratorOnSprite); })
        .field("VibratorOffSprite",
               [](SettingScreen& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.VibratorOffSprite); })
        .field("SoundImage", &SettingScreen::SoundImage)
        .field("SoundOnSprite",
               [](SettingScreen& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.SoundOnSprite); })
        .field("SoundOffSprite",
               [](SettingScreen& c, const engine::FieldReader& r) { engine::readSpriteName(r, c.SoundOffSprite); })
        .operation("OnClickSoundButton", &SettingScreen::OnClickSoundButton)
        .operation("OnClickVibratorButton", &SettingScreen::OnClickVibratorButton)
        .operation("OnClickClose", &SettingScreen::OnClickClose);
}
