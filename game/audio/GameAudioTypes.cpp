#include "game/audio/GameAudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibratorAndroid.h"

void registerGameAudioTypes() {
    auto& registry = engine::TypeRegistry::instance();
    registry.component<AudioManager>("AudioManager")
        .field("audioClips", &AudioManager::audioClips)
        .field("clipResourcePath", &AudioManager::clipResourcePath)
        .field("emptySourceCount", &AudioManager::emptySourceCount)
        .operation("PlayButtonSound", &AudioManager::PlayButtonSound);
    registry.component<VibratorAndroid>("VibratorAndroid")
        .field("vibratorTimeDelay", &VibratorAndroid::vibratorTimeDelay)
        .operation("InvokeTime", &VibratorAndroid::InvokeTime)
        .operation("PlayLightShake", &VibratorAndroid::PlayLightShake)
        .operation("ShowLightShake", &VibratorAndroid::ShowLightShake);
}
