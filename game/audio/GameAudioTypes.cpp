/*
 * Hands the shared type registry to each component's own Bind, which adds its fields and
 * operations.
 */
#include "game/audio/GameAudioTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VibratorAndroid.h"

void registerGameAudioTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    AudioManager::Bind(registry);
    VibratorAndroid::Bind(registry);
}
