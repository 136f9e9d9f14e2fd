/*
 * Keeps the profile's stored switches, the engine's master volume and the button sprites in step.
 * ToggleSound changes volume and profile but no picture, so a caller that wants the new picture
 * calls ShowSound after it.
 */
#include "game/screens/SwitchState.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "game/profile/Game.h"

void SwitchState::ToggleSound() {
    engine::AudioSystem* audio = engine::AudioSystem::current();
    User& user = GGame::Game::User();
    // Without an audio system the stored switch stands in for the volume: a stored true gives 1.0,
    // takes the second branch and becomes false.
    float volume = audio ? audio->masterVolume() : (user.SoundEnable.Value() ? 1.0f : 0.0f);
    if (volume == 0.0f) {
        if (audio) audio->setMasterVolume(1.0f);
        user.SoundEnable.SetValue(true);
    } else if (volume == 1.0f) {
        if (audio) audio->setMasterVolume(0.0f);
        user.SoundEnable.SetValue(false);
    }
}

void SwitchState::ShowSound(engine::Image* image, const std::string& onSprite, const std::string& offSprite) {
    bool on = GGame::Game::User().SoundEnable.Value();
    if (engine::AudioSystem* audio = engine::AudioSystem::current()) audio->setMasterVolume(on ? 1.0f : 0.0f);
    if (image) image->setSprite(on ? onSprite : offSprite);
}

void SwitchState::ShowVibrator(engine::Image* image, const std::string& onSprite, const std::string& offSprite) {
    bool on = GGame::Game::User().VibratorEnable.Value();
    if (image) image->setSprite(on ? onSprite : offSprite);
}
